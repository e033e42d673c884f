// The search, the probe and the reader on files that would block, fail or
// swell: nothing blocks, nothing raises but the reader's own errors, memory
// stays bounded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/deep_folder.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "utility/sparse_file_support.h"
#include "utility/textfileencoding.h"
#include "utility/textsearch.h"

namespace {
using namespace std::chrono_literals;

// Runs the call on a thread of its own and fails when it does not return in
// time; a FIFO it would hang on is then opened for writing, which frees it.
void expectReturns(const std::function<void()> &call, const String &fifo = String())
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(20s) == std::future_status::ready)
        return done.get();
    ADD_FAILURE() << "the call blocked";
    if (!fifo.isEmpty())
        ::close(::open(FileNameToBytes(fifo).constData(), O_WRONLY | O_NONBLOCK));
}

int32 searchFor(const String &path, const String &text, TKxStringIntList &lines)
{
    return FindLinesInFile(path, text, false, 10, lines);
}

// The peak resident memory since the last reset, in bytes.
int64 peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return int64(std::stoll(line.substr(6))) * 1024;
    return -1;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::vector<std::pair<String, int32>> hitsOf(const TKxStringIntList &lines)
{
    std::vector<std::pair<String, int32>> hits;
    for (int32 i = 0; i < lines.Count(); ++i)
        hits.emplace_back(lines.GetText(i), lines.GetNumber(i));
    return hits;
}

class HostileFileTest : public ::testing::Test {
protected:
    QTemporaryDir FDir;
    String root = FDir.path();

    String path(const char *name) const { return root + "/" + name; }

    void sparse(const char *name, int64 size, const std::vector<std::pair<int64, QByteArray>> &pieces)
    {
        ASSERT_TRUE(writeSparse(path(name), size, pieces)) << name;
    }
};

// Kinds that are not regular files are never opened, also behind a link.
TEST_F(HostileFileTest, NeverOpensWhatIsNotARegularFile)
{
    ASSERT_EQ(::mkfifo(FileNameToBytes(path("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(FileNameToBytes(path("fifo")).constData(), FileNameToBytes(path("to-fifo")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", FileNameToBytes(path("to-zero")).constData()), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, FileNameToBytes(path("socket")).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    std::vector<String> paths = {path("fifo"), path("to-fifo"), path("to-zero"), path("socket"), path("folder"),
                                 path("missing"), "/dev/null", "/dev/zero", "/dev/tty"};
    for (const QFileInfo &device : QDir("/dev").entryInfoList(QDir::System))
        if (struct stat st; ::stat(FileNameToBytes(device.filePath()).constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
            paths.push_back(device.filePath());
            break;
        }
    for (const String &file : paths) {
        SCOPED_TRACE(file.toStdString());
        expectReturns(
            [&] {
                TKxStringIntList lines;
                EXPECT_EQ(searchFor(file, "a", lines), -1);
                EXPECT_EQ(lines.Count(), 0);
                EXPECT_EQ(DetectTextFileEncoding(file), teUnreadable);
                EXPECT_EQ(ProbeUtf8File(file), 0);
                EXPECT_THROW(OpenTextReader(file, 1024), EFOpenError);
                EXPECT_THROW(TStreamReader(file, TEncoding::UTF8()), EFOpenError);
            },
            file.contains("fifo") ? path("fifo") : String());
    }
    ::close(socketFd);
}

// A file whose reading fails (here the process's own memory at address 0)
// gives -1 from the search; only the reader raises, as its callers expect.
TEST_F(HostileFileTest, ReportsAReadErrorWithoutRaising)
{
    const String file = "/proc/self/mem";
    TKxStringIntList lines;
    EXPECT_EQ(searchFor(file, "a", lines), -1);
    EXPECT_EQ(DetectTextFileEncoding(file), teUnreadable);
    const auto reader = OpenTextReader(file, 1024);
    EXPECT_THROW(reader->EndOfStream(), EReadError);
}

TEST_F(HostileFileTest, SearchesFilesBeyondThePathLimit)
{
    TDeepFolder deep(root);
    ASSERT_TRUE(deep.IsValid());
    const QByteArray name(255, 'n');
    ASSERT_TRUE(deep.Write(name, "first\nthe needle\n"));
    ASSERT_TRUE(deep.Write("caf\xE9", "needle"));
    TKxStringIntList lines;
    EXPECT_EQ(searchFor(deep.Path() + "/" + FileNameFromBytes(name), "NEEDLE", lines), 0);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.GetText(0), "the needle");
    EXPECT_EQ(lines.GetNumber(0), 2);
    EXPECT_EQ(searchFor(deep.Path() + "/" + FileNameFromBytes("caf\xE9"), "needle", lines), 0);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(DetectTextFileEncoding(deep.Path() + "/" + FileNameFromBytes(name)), teAscii);
    EXPECT_EQ(OpenTextReader(deep.Path() + "/" + FileNameFromBytes(name), 1024)->ReadLine(), "first");
}

// A 2 GiB file without a line break (a hole but for the text) and a real
// 100 MiB line: the text is found where it stands across the search's pieces
// (256 KiB), the line number is right, the kept line is cut around the hit,
// and the memory stays far below the file. The calls run to their end.
TEST_F(HostileFileTest, KeepsMemoryBoundedOnHugeLines)
{
    constexpr int64 GiB = int64(1) << 30, MiB = int64(1) << 20;
    sparse("huge", 2 * GiB, {{GiB - 3, "needle"}, {2 * GiB - 6, "end"}});
    QByteArray block(int(MiB), 'x');
    std::vector<std::pair<int64, QByteArray>> line;
    for (int64 at = 0; at < 100 * MiB; at += MiB)
        line.emplace_back(at, block);
    line.insert(line.end(), {{0, "start "}, {50 * MiB - 2, "needle"}, {100 * MiB - 14, "\nsecond NEEDLE"}});
    sparse("line", 100 * MiB, line);
    block = QByteArray();
    const String zeros(MaxKeptLineLength / 2 - 3, QChar(0)), xs(MaxKeptLineLength / 2 - 3, u'x');
    const String mark = QChar(CutLineMark);
    const struct {
        const char *name;
        std::vector<std::pair<String, int32>> expected;
    } cases[] = {
        {"huge", {{mark + zeros + "needle" + zeros + mark, 1}}},
        {"line", {{mark + xs + "needle" + xs + mark, 1}, {"second NEEDLE", 2}}},
    };
    for (const auto &[name, expected] : cases) {
        resetPeakResident();
        const int64 before = peakResidentBytes();
        TKxStringIntList lines;
        EXPECT_EQ(searchFor(path(name), "Needle", lines), 0);
        EXPECT_EQ(hitsOf(lines), expected) << name;
        EXPECT_LT(peakResidentBytes() - before, 64 * MiB) << name;
    }
}
// 15 TiB of zeros read as text (a text with U+0000 reads holes) would take
// hours: once asked to stop, the search ends between two reads, and the
// lines it found before stay.
TEST_F(HostileFileTest, StopsWithinAFileOnceAsked)
{
    constexpr int64 TiB = int64(1) << 40, MiB = int64(1) << 20;
    sparse("huge.log", 15 * TiB, {{0, QByteArray("a\0b\n", 4)}});
    const int folder = OpenDirectory(root);
    ASSERT_GE(folder, 0);
    const TTextPattern pattern(String(QChar(0)), true);
    std::atomic<bool> stop(false);
    TKxStringIntList lines;
    const int64 before = bytesRead();
    auto search = std::async(std::launch::async,
                             [&] { return FindLinesInListedFile(folder, "huge.log", pattern, 10, lines, &stop); });
    // Waits until the search is well into the file.
    while (bytesRead() - before < 64 * MiB && search.wait_for(0s) != std::future_status::ready)
        std::this_thread::yield();
    stop = true;
    EXPECT_EQ(search.get(), -1);
    EXPECT_EQ(hitsOf(lines), (std::vector<std::pair<String, int32>>{{"a" + String(QChar(0)) + "b", 1}}));
    ::close(folder);
}
} // namespace
