#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/deep_folder.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/findfile.h"
#include "support/test_env.h"
#include "support/unprivileged.h"

namespace {

const String NonUtf8Name = String::fromUtf16(u"caf\xdce9.txt"); // the bytes "caf\xe9.txt"
// The cast comes before the shift because 5 << 30 does not fit in 32 bits. A size cut to 32 bits
// would read as 1 GiB, so the loss would show.
constexpr int64 FiveGiB = int64(5) << 30;

// Days since 30 December 1899, for a UTC time (the tests run with TZ=UTC).
TDateTime dateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const double days = double(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
    // The floating-point constants keep the fraction: 123 / 1000 in integers would be 0. Noon adds
    // 43200 / 86400 = 0.5 to the day count.
    return days + (hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0) / 86400.0;
}

// Holds copies of the record's fields, since the same record is filled again for the next entry.
struct Entry {
    int32 attr;
    int64 size;
    TDateTime creation, access, modification;
};

class FindFileTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    String root = testenv::makeTempDir(temp);

    // Creates ten entries in the root folder, which makes twelve in a full listing together with
    // "." and "..".
    void SetUp() override
    {
        write("plain.txt", "hello");
        write(".hidden", "h");
        write("Makefile", "all:");
        ASSERT_EQ(mkdir(path("sub").constData(), 0700), 0);
        write("sub/inner.txt", "inner");
        link("sub", "to-sub");
        link("plain.txt", "to-plain");
        link("missing", "broken");
        ASSERT_EQ(mkfifo(path("fifo").constData(), 0600), 0);
        write(FileNameToBytes(NonUtf8Name), "bytes");
        const int fd = ::open(path("big.bin").constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Extending an empty file sets its length without writing five gigabytes of data.
        ASSERT_EQ(ftruncate(fd, FiveGiB), 0);
        ::close(fd);
        // 5 March 2024 14:07:09.123 modified, 2 January 2023 03:04:05.678 read
        const struct timespec times[2] = {{1672628645, 678000000}, {1709647629, 123000000}};
        // The array holds the access time first and the modification time second. This has to come
        // after the content is written, because a later write would move the modification time.
        ASSERT_EQ(utimensat(AT_FDCWD, path("plain.txt").constData(), times, 0), 0);
    }

    QByteArray path(const QByteArray &relative) const { return FileNameToBytes(root) + "/" + relative; }

    void write(const QByteArray &relative, const QByteArray &content)
    {
        const int fd = ::open(path(relative).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        // A fatal assertion ends only this helper; the caller goes on with its next statement, and
        // the test is still marked as failed.
        ASSERT_GE(fd, 0) << relative.constData();
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }

    void link(const char *target, const char *name)
    {
        ASSERT_EQ(symlink(target, path(name).constData()), 0) << name;
    }

    // Every entry the enumeration gives, by name; a name given twice fails.
    // On demand, each entry's details are asked for once it is listed.
    std::map<String, Entry> list(const String &pattern, int32 attr = faAnyFile,
                                 TFindDetails details = TFindDetails::Eager)
    {
        std::map<String, Entry> entries;
        TSearchRec rec;
        for (int32 result = FindFirst(pattern, attr, rec, details); result == 0; result = FindNext(rec)) {
            if (details == TFindDetails::OnDemand) {
                EXPECT_EQ(FindEntryDetails(rec), 0) << rec.Name.toStdString();
            }
            const bool added = entries
                                   .emplace(rec.Name, Entry{rec.Attr, rec.Size, rec.CreationTime,
                                                            rec.LastAccessTime, rec.TimeStamp})
                                   .second;
            EXPECT_TRUE(added) << "listed twice: " << rec.Name.toStdString();
        }
        FindClose(rec);
        return entries;
    }

    // Reduces entries to name and attributes, as sizes and times vary too much to put in one
    // expected map.
    static std::map<String, int32> attrs(const std::map<String, Entry> &entries)
    {
        std::map<String, int32> result;
        for (const auto &[name, entry] : entries)
            result[name] = entry.attr;
        return result;
    }
};

// Below a path longer than the system's limit the folder is still listed and
// its files opened; names of 255 bytes and names that are not UTF-8 too.
TEST_F(FindFileTest, ListsAndOpensEntriesBeyondThePathLimit)
{
    TDeepFolder deep(root);
    ASSERT_TRUE(deep.IsValid());
    ASSERT_GT(deep.PathBytes(), PATH_MAX);
    const QByteArray names[] = {"deep.txt", QByteArray(255, 'n'), FileNameToBytes(NonUtf8Name)};
    for (const QByteArray &name : names)
        ASSERT_TRUE(deep.Write(name, name.left(10)));
    std::map<String, Entry> found = list(deep.Path() + "/*");
    EXPECT_EQ(found.size(), 5u);
    for (const QByteArray &name : names) {
        const String fileName = FileNameFromBytes(name);
        ASSERT_EQ(found.count(fileName), 1u) << name.constData();
        EXPECT_EQ(found[fileName].attr, faArchive);
        EXPECT_EQ(found[fileName].size, name.left(10).size());
        const int fd = OpenRegularFile(deep.Path() + "/" + fileName);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        char content[16] = {};
        EXPECT_EQ(::read(fd, content, sizeof content), name.left(10).size());
        EXPECT_EQ(QByteArray(content), name.left(10));
        ::close(fd);
    }
    EXPECT_EQ(attrs(list(deep.Path() + "/*.txt")), (std::map<String, int32>{{"deep.txt", faArchive}, {NonUtf8Name, faArchive}}));
}

TEST_F(FindFileTest, ListsEveryEntryWithItsKind)
{
    // A link to a file has the file bit and the link bit, but a link to a folder has only the link
    // bit. Code that enters whatever has the directory bit thus stays out of it.
    const std::map<String, int32> expected = {
        {".", faDirectory | faHidden},
        {"..", faDirectory | faHidden},
        {"plain.txt", faArchive},
        {".hidden", faArchive | faHidden},
        {"Makefile", faArchive},
        {"sub", faDirectory},
        {"to-sub", faSymLink}, // listed, never to be entered
        {"to-plain", faArchive | faSymLink},
        {"broken", faSymLink},
        {"fifo", 0},
        {NonUtf8Name, faArchive},
        {"big.bin", faArchive},
    };
    // "*.*" must also match names without a dot, such as "Makefile", and so give the same list as
    // "*".
    for (const char *mask : {"/*.*", "/*"})
        EXPECT_EQ(attrs(list(root + mask)), expected) << mask;
}

TEST_F(FindFileTest, GivesSizesAtFullWidth)
{
    const auto entries = list(root + "/*.*");
    EXPECT_EQ(entries.at("plain.txt").size, 5);
    // The link itself would report 9, the length of its target text "plain.txt", so 5 proves that
    // the target was measured.
    EXPECT_EQ(entries.at("to-plain").size, 5) << "a link to a file shows the file";
    EXPECT_EQ(entries.at("big.bin").size, FiveGiB);
    EXPECT_EQ(entries.at(NonUtf8Name).size, 5);
}

TEST_F(FindFileTest, GivesLocalTimesWithMilliseconds)
{
    const auto entries = list(root + "/*.*");
    // Less than one millisecond, so a time rounded to whole seconds fails: it would be off by 123
    // or 322 milliseconds.
    const TDateTime halfMillisecond = 0.0005 / 86400.0;
    for (const char *name : {"plain.txt", "to-plain"}) {
        const Entry &entry = entries.at(name);
        EXPECT_NEAR(entry.modification, dateTime(2024, 3, 5, 14, 7, 9, 123), halfMillisecond) << name;
        EXPECT_NEAR(entry.access, dateTime(2023, 1, 2, 3, 4, 5, 678), halfMillisecond) << name;
        // Born (or last changed) while the test ran, not at the times set above.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const TDateTime today = dateTime(now.date().year(), now.date().month(), now.date().day(), 0, 0, 0, 0)
                                + now.time().msecsSinceStartOfDay() / 86400000.0;
        // An hour of slack covers a slow run, yet is far from the times of 2023 and 2024 set on
        // the file.
        EXPECT_NEAR(entry.creation, today, 1.0 / 24) << name;
    }
}

TEST_F(FindFileTest, ReturnsNamesThatOpenAgain)
{
    TSearchRec rec;
    ASSERT_EQ(FindFirst(root + "/caf*", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, NonUtf8Name);
    const int fd = ::open(FileNameToBytes(root + "/" + rec.Name).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Zeroed and longer than the five bytes read, so the text stays terminated for the string
    // comparison.
    char buffer[8] = {};
    EXPECT_EQ(::read(fd, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "bytes");
    ::close(fd);
    EXPECT_NE(FindNext(rec), 0);
}

TEST_F(FindFileTest, LeavesOutKindsThatAreNotAsked)
{
    // With no attribute asked for, hidden entries and folders are left out, but links and the fifo
    // still appear: their bits do not have to be requested.
    const auto plain = attrs(list(root + "/*", 0));
    EXPECT_EQ(plain.count("."), 0u);
    EXPECT_EQ(plain.count(".hidden"), 0u);
    EXPECT_EQ(plain.count("sub"), 0u);
    EXPECT_EQ(plain.count("to-sub"), 1u);
    EXPECT_EQ(plain.count("plain.txt"), 1u);
    EXPECT_EQ(plain.count("fifo"), 1u);

    const auto folders = attrs(list(root + "/*", faDirectory));
    EXPECT_EQ(folders.count("sub"), 1u);
    // ".." is both folder and hidden, and asking for folders alone does not cover the second bit.
    EXPECT_EQ(folders.count(".."), 0u) << "hidden";
}

TEST_F(FindFileTest, FiltersByMaskWithoutRegardToCase)
{
    const std::map<String, int32> expected = {{"plain.txt", faArchive}, {NonUtf8Name, faArchive}};
    EXPECT_EQ(attrs(list(root + "/*.TXT")), expected);
    // The set in brackets also ignores case, so "m" finds "Makefile".
    EXPECT_EQ(attrs(list(root + "/[mb]*")), (std::map<String, int32>{{"Makefile", faArchive},
                                                                     {"big.bin", faArchive},
                                                                     {"broken", faSymLink}}));
}

TEST_F(FindFileTest, ReportsWhatCannotBeListed)
{
    // A missing folder and a mask without matches both give ENOENT, so the code alone does not
    // tell them apart. A path through a file gives ENOTDIR, and an unclosed bracket EINVAL.
    const struct {
        String pattern;
        int32 expected;
    } cases[] = {
        {root + "/nowhere/*.*", ENOENT},
        {root + "/plain.txt/*.*", ENOTDIR},
        {root + "/to-plain/*", ENOTDIR},
        {root + "/broken/*", ENOENT},
        {root + "/*.none", ENOENT},
        {root + "/", ENOENT}, // the empty mask matches nothing
        {root + "/[bad", EINVAL},
    };
    for (const auto &c : cases) {
        TSearchRec rec;
        EXPECT_EQ(FindFirst(c.pattern, faAnyFile, rec), c.expected) << c.pattern.toStdString();
        // A failed start leaves no open search behind, and FindNext on such a record has to fail
        // as well.
        EXPECT_EQ(rec.FindHandle, nullptr) << c.pattern.toStdString();
        EXPECT_NE(FindNext(rec), 0) << c.pattern.toStdString();
    }
}

TEST_F(FindFileTest, EndsAndStartsAgain)
{
    TSearchRec rec;
    ASSERT_EQ(FindFirst(root + "/sub/*", faAnyFile, rec), 0);
    // Starts at one for the entry that FindFirst has already returned.
    int found = 1;
    while (FindNext(rec) == 0)
        ++found;
    EXPECT_EQ(found, 3); // ".", ".." and inner.txt
    EXPECT_EQ(FindNext(rec), ENOENT) << "stays at the end";
    ASSERT_EQ(FindFirst(root + "/sub/inner*", faAnyFile, rec), 0) << "the record can be used again";
    EXPECT_EQ(rec.Name, String("inner.txt"));
    FindClose(rec);
    EXPECT_EQ(rec.FindHandle, nullptr);
    EXPECT_NE(FindNext(rec), 0);
}

TEST_F(FindFileTest, FollowsLinksToFoldersInsideStartFolders)
{
    // A link given as the folder itself is listed through, as a user expects.
    EXPECT_EQ(attrs(list(root + "/to-sub/*")).count("inner.txt"), 1u);
}

// Enter what carries the directory bit, examine what carries the file bit:
// with links back up the tree the walk still ends and sees each file once.
// The depth limit only keeps a faulty enumeration from running for long.
void walk(const String &folder, std::map<String, int> &files, int depth = 0)
{
    if (depth > 6)
        return;
    // Each level has its own record, so the search in a subfolder does not disturb the one still
    // running in its parent.
    TSearchRec rec;
    for (int32 result = FindFirst(folder + "/*.*", faAnyFile, rec); result == 0; result = FindNext(rec)) {
        // Both names carry the directory bit; entering them would lead back to the same folder or
        // its parent.
        if (rec.Name == u"." || rec.Name == u"..")
            continue;
        // A link to a folder has neither bit and falls through both branches, which is what ends
        // the walk.
        if (rec.Attr & faDirectory)
            walk(folder + "/" + rec.Name, files, depth + 1);
        else if (rec.Attr & faArchive)
            ++files[rec.Name];
    }
    FindClose(rec);
}

TEST_F(FindFileTest, AWalkNeverLoopsThroughLinks)
{
    // From inside sub, ".." leads to the root and "." to sub itself. Following either would count
    // inner.txt more than once.
    link("..", "sub/up");
    link(".", "sub/here");
    std::map<String, int> files;
    walk(root, files);
    EXPECT_EQ(files["inner.txt"], 1);
    EXPECT_EQ(files["plain.txt"], 1);
    EXPECT_EQ(files["to-plain"], 1);
}

bool operator==(const Entry &a, const Entry &b)
{
    return a.attr == b.attr && a.size == b.size && a.creation == b.creation && a.access == b.access
           && a.modification == b.modification;
}

// Asked for on demand, every entry of every kind ends with what an eager
// listing gives: links to files with the target's size and times.
TEST_F(FindFileTest, DetailsOnDemandAreTheEagerOnes)
{
    // Following a fresh link sets its access time once; the first listing
    // does that, so the two compared see the same times.
    list(root + "/*.*");
    const auto eager = list(root + "/*.*");
    const auto onDemand = list(root + "/*.*", faAnyFile, TFindDetails::OnDemand);
    ASSERT_EQ(onDemand.size(), eager.size());
    for (const auto &[name, entry] : eager) {
        ASSERT_EQ(onDemand.count(name), 1u) << name.toStdString();
        // ".." is the shared temporary folder, whose access time others change.
        if (name != "..") {
            EXPECT_TRUE(onDemand.at(name) == entry) << name.toStdString();
        }
    }
    EXPECT_EQ(onDemand.at("to-plain").size, 5);
    EXPECT_EQ(onDemand.at("big.bin").size, FiveGiB);
}

// Files and folders are told by the listing alone: their details stay 0
// until asked for, and asking again changes nothing.
TEST_F(FindFileTest, DetailsWaitUntilAskedFor)
{
    TSearchRec rec;
    ASSERT_EQ(FindFirst(root + "/big.bin", faAnyFile, rec, TFindDetails::OnDemand), 0);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_EQ(rec.Size, 0);
    EXPECT_EQ(rec.TimeStamp, 0);
    EXPECT_EQ(FindEntryDetails(rec), 0);
    EXPECT_EQ(rec.Size, FiveGiB);
    EXPECT_NE(rec.TimeStamp, 0);
    EXPECT_EQ(FindEntryDetails(rec), 0);
    EXPECT_EQ(rec.Size, FiveGiB);
    EXPECT_EQ(FindNext(rec), ENOENT);
    FindClose(rec);
    EXPECT_EQ(FindEntryDetails(rec), EBADF) << "nothing open";
}

// Between the listing and the details the name may be removed or replaced:
// the details describe what the name is then, through the same look-up as an
// entry of unknown type (a link is followed), and a name that no longer
// stands for the listed kind counts as gone.
TEST_F(FindFileTest, DetailsLookTheNameUpAfresh)
{
    const struct {
        const char *name;
        const char *change;
        int32 result;
        int32 attr;
        int64 size; // when found
    } cases[] = {
        {"plain.txt", "removed", ENOENT, 0, 0},
        {"big.bin", "file", 0, faArchive, 3},
        {"Makefile", "link to file", 0, faArchive | faSymLink, 5},
        {".hidden", "folder", ENOENT, faDirectory | faHidden, 0},
        {"sub", "file", ENOENT, faArchive, 0},
        {"sub", "removed", ENOENT, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.change);
        TSearchRec rec;
        ASSERT_EQ(FindFirst(root + "/" + c.name, faAnyFile, rec, TFindDetails::OnDemand), 0);
        const QByteArray name = path(c.name);
        ASSERT_GT(std::filesystem::remove_all(name.constData()), 0u);
        if (std::strcmp(c.change, "file") == 0) {
            write(c.name, "new");
        } else if (std::strcmp(c.change, "link to file") == 0) {
            link("sub/inner.txt", c.name);
        } else if (std::strcmp(c.change, "folder") == 0) {
            ASSERT_EQ(mkdir(name.constData(), 0700), 0);
        }
        EXPECT_EQ(FindEntryDetails(rec), c.result);
        EXPECT_EQ(rec.Attr, c.attr);
        if (c.result == 0) {
            EXPECT_EQ(rec.Size, c.size);
            EXPECT_NE(rec.TimeStamp, 0);
        }
        FindClose(rec);
    }
}

// A folder that may be read but not searched shows its entries by name only,
// on demand as eagerly: no entry there can be examined.
TEST_F(FindFileTest, AnUnsearchableFolderShowsNamesOnly)
{
    if (!testenv::CanBecomeUnprivileged())
        GTEST_SKIP() << "no ordinary user to run as";
    ASSERT_EQ(chmod(FileNameToBytes(root).constData(), 0755), 0);
    ASSERT_EQ(chmod(path("sub").constData(), 0744), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (!testenv::BecomeUnprivileged())
            _exit(100);
        int failures = 0;
        for (const TFindDetails details : {TFindDetails::Eager, TFindDetails::OnDemand}) {
            TSearchRec rec;
            for (int32 result = FindFirst(root + "/sub/*", faAnyFile, rec, details); result == 0;
                 result = FindNext(rec)) {
                const int32 expected = rec.Name.startsWith(u'.') ? faHidden : 0;
                failures += rec.Attr != expected || rec.Size != 0 || rec.TimeStamp != 0;
                failures += details == TFindDetails::OnDemand && FindEntryDetails(rec) != 0;
            }
        }
        _exit(failures);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(chmod(path("sub").constData(), 0700), 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FindFile, NeverMarksADeviceAsAFile)
{
    TSearchRec rec;
    ASSERT_EQ(FindFirst("/dev/nul?", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Name, String("null"));
    // Without the file bit, a walk like the one above does not count a device among the files to
    // examine.
    EXPECT_EQ(rec.Attr & (faArchive | faDirectory), 0);
}

} // namespace
