// Peak resident memory (ru_maxrss) of searching a 2 GiB file without a line
// break and a file of one 100 MiB line, each in a child process of its own:
// FindLinesInFile for both, the plain reader loop for the 100 MiB line only
// (on the 2 GiB file it would need some 8 GiB).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "utility/textfileencoding.h"
#include "utility/textsearch.h"

namespace {
constexpr int64 MiB = int64(1) << 20;

String sparseFile(const QTemporaryDir &dir, const char *name, int64 size, int64 needleAt)
{
    const String path = dir.filePath(name);
    const int fd = ::open(FileNameToBytes(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, size) != 0 || ::pwrite(fd, "text needle", 11, needleAt) != 11)
        std::abort();
    ::close(fd);
    return path;
}

int64 plainLoopLines(const String &path)
{
    int64 found = 0;
    const auto reader = OpenTextReader(path, 1024);
    while (!reader->EndOfStream())
        found += reader->ReadLine().contains(u"needle");
    return found;
}

void measure(const char *label, const std::function<int64()> &search)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(int(search()));
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    std::printf("%-42s peak RSS %7.1f MB   %6.2f s   lines found %d\n", label, double(usage.ru_maxrss) / 1024.0,
                double(timer.nsecsElapsed()) / 1e9, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

int64 fastLines(const String &path, const String &text, bool caseSensitive)
{
    TKxStringIntList lines;
    FindLinesInFile(path, text, caseSensitive, 10, lines);
    return lines.Count();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const String huge = sparseFile(dir, "huge", 2048 * MiB, 1024 * MiB - 3);
    const String line = sparseFile(dir, "line", 100 * MiB, 50 * MiB - 2);
    measure("2 GiB, no line break: FindLinesInFile ci", [&] { return fastLines(huge, "NEEDLE", false); });
    measure("100 MiB line: FindLinesInFile ci", [&] { return fastLines(line, "NEEDLE", false); });
    measure("100 MiB line: FindLinesInFile cs", [&] { return fastLines(line, "needle", true); });
    measure("100 MiB line: plain reader loop", [&] { return plainLoopLines(line); });
    return 0;
}
