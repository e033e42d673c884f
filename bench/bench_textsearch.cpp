// FindLinesInFile against the plain loop over the text reader (and GNU grep
// where it is installed) on a real tree and on a large generated file.
//   bench_textsearch [folder] [text] [line limit]
// defaults: /usr/include, mutex_lock, 10. Each query runs once to warm the
// cache, then is timed; the two searches must find the same lines.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/findfile.h"
#include "platform/rtl/sysutils.h"
#include "utility/textfileencoding.h"
#include "utility/textsearch.h"

namespace {
// Holds counts only: files with at least one hit, and hits after the per-file limit. Equality
// therefore compares the two sums, not the text or numbers of the lines found.
struct TTotals {
    int64 files = 0, lines = 0;
    bool operator==(const TTotals &) const = default;
};

// Appends to files without clearing it, so the recursive calls for subfolders all gather into the
// caller's one vector.
void collectFiles(const String &folder, std::vector<String> &files)
{
    // Local to each call, so a recursion into a subfolder leaves the parent's enumeration where it
    // was.
    TSearchRec rec;
    for (int32 r = FindFirst(folder + "/*", faAnyFile, rec); r == 0; r = FindNext(rec)) {
        if (rec.Name == u"." || rec.Name == u"..")
            continue;
        // The directory test comes first, so a folder is walked and never listed as a file. An
        // entry with neither attribute is skipped.
        if (rec.Attr & faDirectory)
            collectFiles(folder + "/" + rec.Name, files);
        else if (rec.Attr & faArchive)
            files.push_back(folder + "/" + rec.Name);
    }
    FindClose(rec);
}

// The search thread's loop before FindLinesInFile.
int32 plainLoop(const String &path, const String &text, bool caseSensitive, int32 maxLines, TKxStringIntList &lines)
{
    // A file that cannot be read ends in -1 instead of stopping the benchmark. Hits added before
    // the exception stay in lines, and run() counts them because it ignores the result.
    try {
        const auto reader = OpenTextReader(path, 1024);
        // Folded once, ahead of the loop; when case is ignored each line is folded the same way
        // before the comparison.
        const String needle = caseSensitive ? text : AnsiLowerCase(text);
        for (int32 number = 1; !reader->EndOfStream(); ++number) {
            const String line = reader->ReadLine();
            if ((caseSensitive ? line : AnsiLowerCase(line)).contains(needle)) {
                lines.Add(line, number);
                // Tested just after an addition, so with maxLines 10 the tenth hit ends the
                // reading. The count is at least 1 here, so a maxLines of 0 never matches and the
                // whole file is read.
                if (lines.Count() == maxLines)
                    break;
            }
        }
        return 0;
    } catch (const Exception &) {
        return -1;
    }
}

using TSearch = std::function<int32(const String &, const String &, bool, int32, TKxStringIntList &)>;

TTotals run(const std::vector<String> &files, const TSearch &search, const String &text, bool caseSensitive,
            int32 limit)
{
    TTotals totals;
    for (const String &file : files) {
        // A fresh list for each file makes the limit apply per file: three files with 25 hits each
        // and a limit of 10 give 30 lines.
        TKxStringIntList lines;
        search(file, text, caseSensitive, limit, lines);
        totals.files += lines.Count() > 0;
        totals.lines += lines.Count();
    }
    return totals;
}

// Runs call twice and times the second run, so call must be repeatable. In compare() the second
// run overwrites the totals of the first.
double seconds(const std::function<void()> &call)
{
    call(); // warm the cache
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e9;
}

void compare(const char *label, const std::vector<String> &files, const String &text, bool caseSensitive,
             int32 limit, const QByteArray &grepCommand)
{
    TTotals plain, fast;
    const double plainTime = seconds([&] { plain = run(files, plainLoop, text, caseSensitive, limit); });
    const double fastTime = seconds([&] { fast = run(files, FindLinesInFile, text, caseSensitive, limit); });
    std::printf("%-34s %-3s plain loop %7.3f s   FindLinesInFile %7.3f s   %5.1fx   %lld files, %lld lines%s\n",
                label, caseSensitive ? "cs" : "ci", plainTime, fastTime, plainTime / fastTime,
                (long long)fast.files, (long long)fast.lines, plain == fast ? "" : "   RESULTS DIFFER");
    // The grep time includes starting a shell and the process. Its exit status is dropped, since
    // grep also reports a plain lack of matches as nonzero.
    if (!grepCommand.isEmpty() && std::system("command -v grep >/dev/null") == 0) {
        const double grepTime = seconds([&] { (void)!std::system(grepCommand.constData()); });
        std::printf("%-34s     grep       %7.3f s   FindLinesInFile / grep %.2f\n", "", grepTime, fastTime / grepTime);
    }
}

// About 400 MB of C-like text with some UTF-8 comments and long lines; one
// line in 5000 holds mutex_lock.
String makeBigFile(const QTemporaryDir &dir)
{
    const char *const lines[] = {
        "#include <linux/mutex.h>\n",
        "static int compute_total(const struct item *items, size_t count)\n",
        "{\n",
        "\tfor (size_t i = 0; i < count; ++i) {\n",
        "\t\ttotal += items[i].price * items[i].quantity; /* r\xC3\xA9sum\xC3\xA9 */\n",
        "\t}\n",
        "\n",
        "\tmutex_unlock(&dev->lock);\r\n",
        "\treturn total;\n",
        "}\n",
    };
    QByteArray block;
    // The order of the tests matters: i = 4999 gives the matching line, i = 0 and 7919 give a line
    // of 20000 x, and the others cycle through the ten lines above. The mutex_unlock line is a
    // near miss that must not match mutex_lock. The block ends with a whole line, so its copies
    // join without splitting one.
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += i % 5000 == 4999 ? QByteArray("\tmutex_lock(&dev->lock);\n")
                 : i % 7919 == 0  ? QByteArray(20000, 'x') + "\n"
                                  : QByteArray(lines[i % std::size(lines)]);
    const String path = dir.filePath("big.c");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    for (int i = 0; i < 400; ++i)
        file.write(block);
    return path;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const String folder = argc > 1 ? String(argv[1]) : String("/usr/include");
    const String text = argc > 2 ? String(argv[2]) : String("mutex_lock");
    const int32 limit = argc > 3 ? int32(std::atoi(argv[3])) : 10;
    std::vector<String> files;
    collectFiles(folder, files);
    std::printf("%zu files under %s, text \"%s\", line limit %d\n", files.size(), qPrintable(folder), qPrintable(text),
                limit);
    // Not to /dev/null: grep then stops at the first match.
    QTemporaryDir dir;
    const QByteArray output = " >'" + dir.filePath("grep.out").toUtf8() + "' 2>/dev/null";
    // The -e keeps a text that begins with a dash from being taken as an option.
    const QByteArray quoted = "'" + folder.toUtf8() + "' -e '" + text.toUtf8() + "'" + output;
    compare("tree", files, text, true, limit, "grep -rl " + quoted);
    // The needle is in upper case here, MUTEX_LOCK for the default, so matches in lower-case
    // sources depend on real case folding.
    compare("tree", files, text.toUpper(), false, limit, "grep -ril " + quoted);
    const std::vector<String> big = {makeBigFile(dir)};
    const QByteArray bigQuoted = "-e '" + text.toUtf8() + "' '" + big[0].toUtf8() + "'" + output;
    // The limit of 1 << 30 exceeds the file's size in bytes, roughly 420 million, so it cannot be
    // reached and both searches read to the end.
    compare("one 400 MiB file, every line", big, text, true, 1 << 30, "grep -c " + bigQuoted);
    compare("one 400 MiB file, every line", big, text.toUpper(), false, 1 << 30, "grep -ic " + bigQuoted);
    return 0;
}
