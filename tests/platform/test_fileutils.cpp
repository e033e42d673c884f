/*
 * Runs the path, file and environment helpers against tables of expected results and a real Linux
 * file system. The path functions get strings whose files need not exist. The file tests build
 * regular files, links, FIFOs and folders in a temporary folder of their own, then ask the helpers
 * what they find there. The environment tests change variables of the whole process, so their
 * fixture records each old value and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/deep_folder.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "support/test_env.h"

namespace {

using PathFunction = String (*)(const String &);

// One call of a path function: the name is there for the failure message, the pointer is what gets
// called.
struct PathCase {
    const char *function;
    PathFunction apply;
    const char *input;
    const char *expected;
};

// Expands to two initialisers, the spelled name and the function itself, so it fills the first two
// members of PathCase and depends on their order.
#define PATH_FUNCTION(f) #f, f

TEST(PathFunctions, SplitLinuxPathsAtTheDelimiter)
{
    // ExtractFilePath keeps the delimiter at the end and ExtractFileDir drops it, except at the
    // root, where "/c.txt" gives "/" for both. An extension starts at the last dot of the name, so
    // a dot in a folder does not count and ".bashrc" is all extension.
    const PathCase cases[] = {
        {PATH_FUNCTION(ExtractFilePath), "/a/b/c.txt", "/a/b/"},
        {PATH_FUNCTION(ExtractFilePath), "/c.txt", "/"},
        {PATH_FUNCTION(ExtractFilePath), "c.txt", ""},
        {PATH_FUNCTION(ExtractFilePath), "/a/b/", "/a/b/"},
        {PATH_FUNCTION(ExtractFilePath), "", ""},
        {PATH_FUNCTION(ExtractFileDir), "/a/b/c.txt", "/a/b"},
        {PATH_FUNCTION(ExtractFileDir), "/c.txt", "/"},
        {PATH_FUNCTION(ExtractFileDir), "/", "/"},
        {PATH_FUNCTION(ExtractFileDir), "c.txt", ""},
        {PATH_FUNCTION(ExtractFileDir), "a/", "a"},
        {PATH_FUNCTION(TPath::GetDirectoryName), "/data/old", "/data"},
        {PATH_FUNCTION(TPath::GetDirectoryName), "/data/old/x.txt", "/data/old"},
        {PATH_FUNCTION(ExtractFileName), "/a/b/c.txt", "c.txt"},
        {PATH_FUNCTION(ExtractFileName), "c.txt", "c.txt"},
        {PATH_FUNCTION(ExtractFileName), "/a/b/", ""},
        {PATH_FUNCTION(ExtractFileName), "a\\b.txt", "a\\b.txt"}, // '\' is part of a Linux name
        {PATH_FUNCTION(ExtractFileExt), "/a/b/c.txt", ".txt"},
        {PATH_FUNCTION(ExtractFileExt), "archive.tar.gz", ".gz"},
        {PATH_FUNCTION(ExtractFileExt), "name.", "."},
        {PATH_FUNCTION(ExtractFileExt), "Makefile", ""},
        {PATH_FUNCTION(ExtractFileExt), "/a.d/Makefile", ""},
        {PATH_FUNCTION(ExtractFileExt), ".bashrc", ".bashrc"},
        {PATH_FUNCTION(ExtractFileExt), "", ""},
        {PATH_FUNCTION(TPath::GetFileNameWithoutExtension), "/a/b/report.txt", "report"},
        {PATH_FUNCTION(TPath::GetFileNameWithoutExtension), "archive.tar.gz", "archive.tar"},
        {PATH_FUNCTION(TPath::GetFileNameWithoutExtension), "/a.d/Makefile", "Makefile"},
        {PATH_FUNCTION(TPath::GetFileNameWithoutExtension), "*.txt", "*"},
        {PATH_FUNCTION(TPath::GetFileNameWithoutExtension), "", ""},
        {PATH_FUNCTION(IncludeTrailingPathDelimiter), "/a", "/a/"},
        {PATH_FUNCTION(IncludeTrailingPathDelimiter), "/a/", "/a/"},
        {PATH_FUNCTION(IncludeTrailingPathDelimiter), "", "/"},
        {PATH_FUNCTION(ExcludeTrailingPathDelimiter), "/a/", "/a"},
        {PATH_FUNCTION(ExcludeTrailingPathDelimiter), "/a", "/a"},
        {PATH_FUNCTION(ExcludeTrailingPathDelimiter), "/", "/"},
        {PATH_FUNCTION(ExcludeTrailingPathDelimiter), "", ""},
        {PATH_FUNCTION(ExtractFileDrive), "/home/user", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.apply(String(c.input)), String(c.expected)) << c.function << "(\"" << c.input << "\")";
}

TEST(PathFunctions, ReadWindowsDriveFormsAsText)
{
    // A share counts as a drive made of server and share name together, so the folder after them
    // is cut off. One leading backslash or a relative path has no drive.
    const PathCase cases[] = {
        {PATH_FUNCTION(ExtractFileDrive), "D:\\Data", "D:"},
        {PATH_FUNCTION(ExtractFileDrive), "D:", "D:"},
        {PATH_FUNCTION(ExtractFileDrive), "data\\x", ""},
        {PATH_FUNCTION(ExtractFileDrive), "\\\\server\\share\\dir", "\\\\server\\share"},
        {PATH_FUNCTION(ExtractFileDrive), "\\\\server\\share", "\\\\server\\share"},
        {PATH_FUNCTION(ExtractFileDrive), "\\\\server", "\\\\server"},
        {PATH_FUNCTION(ExtractFileDrive), "\\single", ""},
        {PATH_FUNCTION(ExtractFileDrive), "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.apply(String(c.input)), String(c.expected)) << c.function << "(\"" << c.input << "\")";
}

TEST(PathFunctions, ChangeFileExtReplacesOrAppends)
{
    // The old extension is looked for in the file name alone: the dot in "tool.d" is left and
    // ".ini" is appended. An empty extension removes the last one, so "a.tar.gz" becomes "a.tar".
    const struct {
        const char *name, *extension, *expected;
    } cases[] = {
        {"gantrove", ".ini", "gantrove.ini"},
        {"tool.exe", ".chm", "tool.chm"},
        {"/opt/tool.d/tool", ".ini", "/opt/tool.d/tool.ini"},
        {"a.tar.gz", "", "a.tar"},
        {"", ".ini", ".ini"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChangeFileExt(c.name, c.extension), String(c.expected)) << c.name << " + " << c.extension;
}

class FileSystemTest : public ::testing::Test {
protected:
    // Has to stay declared before root: members are initialised in this order, and root is made
    // from it. The folder is deleted together with the fixture object.
    QTemporaryDir temp;
    String root = testenv::makeTempDir(temp);

    // Creates the file, or empties an existing one, and returns its full path; the parent folder
    // must exist. EXPECT is used because ASSERT cannot return from a function that has a result.
    String make(const char *relative, const QByteArray &content = "x")
    {
        QFile file(root + "/" + relative);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file is closed as it goes out of scope, so the content is written out before the
        // caller looks at it.
        return file.fileName();
    }
};

TEST_F(FileSystemTest, TellsFilesFromFolders)
{
    const String file = make("file.txt");
    ASSERT_TRUE(QDir(root).mkdir("folder"));
    // Relative targets are resolved from the folder of the link, so these work whatever the
    // current folder is.
    ASSERT_EQ(symlink("file.txt", (root + "/to-file").toUtf8().constData()), 0);
    ASSERT_EQ(symlink("folder", (root + "/to-folder").toUtf8().constData()), 0);
    ASSERT_EQ(symlink("missing", (root + "/broken").toUtf8().constData()), 0);
    ASSERT_EQ(mkfifo((root + "/fifo").toUtf8().constData(), 0600), 0);

    // Links are judged by what they lead to. A broken link and a FIFO are neither file nor folder,
    // so a false from one function does not imply a true from the other.
    const struct {
        const char *name;
        bool file, folder;
    } cases[] = {
        {"file.txt", true, false}, {"folder", false, true}, {"to-file", true, false},
        {"to-folder", false, true}, {"broken", false, false}, {"fifo", false, false},
        {"nothing", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileExists(root + "/" + c.name), c.file) << c.name;
        EXPECT_EQ(DirectoryExists(root + "/" + c.name), c.folder) << c.name;
    }
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
}

// What a listing showed as a file may be something else by the time it is
// opened: only a regular file comes back, with the size it has once open,
// and a FIFO put in its place is let go without blocking.
TEST_F(FileSystemTest, OpensAListedEntryOnlyWhileItIsARegularFile)
{
    make("file.txt", "12345");
    make("empty", "");
    ASSERT_TRUE(QDir(root).mkdir("folder"));
    ASSERT_EQ(symlink("file.txt", (root + "/to-file").toUtf8().constData()), 0);
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(mkfifo((root + "/fifo").toUtf8().constData(), 0600), 0);
    // OpenListedFile takes names relative to this descriptor, while OpenRegularFile gets the full
    // path.
    const int folder = ::open(root.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const struct {
        const char *name;
        int error;   // 0: opened
        int64 size;  // as handed out; -1: left as it was
    } cases[] = {{"file.txt", 0, 5},       {"to-file", 0, 5},      {"empty", 0, 0},
                 {"folder", EISDIR, -1}, {"fifo", ENXIO, -1},  {"gone", ENOENT, -1}};
    // Both ways of opening must agree on result, errno and size for each entry.
    for (const auto &c : cases)
        for (const bool listed : {true, false}) {
            // Cleared so that an error left by the case before cannot pass for this one's.
            errno = 0;
            // No file has this size, so it shows whether the function wrote to it: "empty" must
            // give 0, a failed open must leave -1.
            int64 size = -1;
            const int fd = listed ? OpenListedFile(folder, c.name, &size) : OpenRegularFile(root + "/" + c.name, &size);
            if (c.error == 0) {
                EXPECT_GE(fd, 0) << c.name;
            } else {
                EXPECT_EQ(fd, -1) << c.name;
                EXPECT_EQ(errno, c.error) << c.name;
            }
            EXPECT_EQ(size, c.size) << c.name << " listed " << listed;
            if (fd >= 0)
                ::close(fd);
        }
    ::close(folder);
}

TEST_F(FileSystemTest, FindsANameThatIsNotUtf8)
{
    // 0xE9 would start a three-byte UTF-8 sequence, but '.' cannot continue it, so the byte is
    // decoded alone, as U+DCE9.
    const QByteArray bytes = (root + "/caf").toUtf8() + "\xe9.txt";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const String name = FileNameFromBytes(bytes);
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(ExtractFileName(name), String::fromUtf16(u"caf\xdce9.txt"));
}

TEST_F(FileSystemTest, TellsFilesAndFoldersBeyondThePathLimit)
{
    TDeepFolder deep(root);
    ASSERT_TRUE(deep.IsValid());
    // Makes sure the test means something: Linux refuses a path this long in a single call with
    // ENAMETOOLONG, so the functions below must reach the entry in another way.
    ASSERT_GT(deep.PathBytes(), PATH_MAX);
    ASSERT_TRUE(deep.Write("deep.txt", "x"));
    EXPECT_TRUE(FileExists(deep.Path() + "/deep.txt"));
    EXPECT_FALSE(DirectoryExists(deep.Path() + "/deep.txt"));
    EXPECT_TRUE(DirectoryExists(deep.Path()));
    EXPECT_TRUE(DirectoryExists(deep.Path() + "/"));
    EXPECT_FALSE(FileExists(deep.Path()));
    EXPECT_FALSE(FileExists(deep.Path() + "/missing.txt"));
}

TEST_F(FileSystemTest, CreatesOneLevelOrAll)
{
    EXPECT_TRUE(CreateDir(root + "/one"));
    EXPECT_TRUE(DirectoryExists(root + "/one"));
    EXPECT_FALSE(CreateDir(root + "/one")) << "already there";
    // This must not leave "a" behind either; ForceDirectories below then has three levels to make.
    EXPECT_FALSE(CreateDir(root + "/a/b")) << "parent missing";
    EXPECT_FALSE(CreateDir(""));

    // The delimiter at the end does not count as a further, nameless level.
    EXPECT_TRUE(ForceDirectories(root + "/a/b/c/"));
    EXPECT_TRUE(DirectoryExists(root + "/a/b/c"));
    EXPECT_TRUE(ForceDirectories(root + "/a/b")) << "existing folders succeed";
    make("plain");
    EXPECT_FALSE(ForceDirectories(root + "/plain/sub")) << "a file in the way";
    EXPECT_FALSE(ForceDirectories(""));
}

// Variables belong to the process, so without the restoring a changed HOME would reach the tests
// that run later.
class EnvironmentTest : public ::testing::Test {
protected:
    // Sets the variable, or removes it when value is null, after noting its present state. It may
    // be called repeatedly for one name; each call adds a record.
    void set(const char *name, const char *value)
    {
        const char *old = std::getenv(name);
        // The old value is copied before the change, as setenv and unsetenv may invalidate the
        // pointer from getenv. wasSet tells an empty variable from a missing one, since both are
        // stored as "".
        saved.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    void TearDown() override
    {
        // Goes backwards because a name may have been saved several times: the first record of
        // HOME holds the value from before the test, so it must be applied last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->wasSet)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> saved;
};

TEST_F(EnvironmentTest, ReadsVariablesWithoutLoss)
{
    set("GANTROVE_TEST_VALUE", "/data/caf\xe9");
    set("GANTROVE_TEST_UNSET", nullptr);
    // Values use the same escape for stray bytes as file names, so a path taken from a variable
    // still leads to its file.
    EXPECT_EQ(GetEnvironmentVariable("GANTROVE_TEST_VALUE"), String::fromUtf16(u"/data/caf\xdce9"));
    EXPECT_EQ(FileNameToBytes(GetEnvironmentVariable("GANTROVE_TEST_VALUE")), QByteArray("/data/caf\xe9"));
    EXPECT_EQ(GetEnvironmentVariable("GANTROVE_TEST_UNSET"), String());
}

TEST_F(EnvironmentTest, HomePathIsTheApplicationDataFolder)
{
    // A null config stands for an unset variable, which must act like an empty or relative one:
    // the result is then ".config" below HOME. An absolute value is used instead of that, without
    // its final delimiter.
    const struct {
        const char *home, *config, *expected;
    } cases[] = {
        {"/home/ann", nullptr, "/home/ann/.config"},
        {"/home/ann/", nullptr, "/home/ann/.config"},
        {"/home/ann", "", "/home/ann/.config"},
        {"/home/ann", "relative/cfg", "/home/ann/.config"}, // only an absolute value counts
        {"/home/ann", "/srv/cfg/", "/srv/cfg"},
    };
    for (const auto &c : cases) {
        set("HOME", c.home);
        set("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(GetHomePath(), String(c.expected)) << c.home << " " << (c.config ? c.config : "(unset)");
    }
    set("HOME", nullptr); // falls back on the user database
    set("XDG_CONFIG_HOME", nullptr);
    // The home folder found this way depends on the user running the tests, so just its start and
    // end are checked.
    EXPECT_TRUE(GetHomePath().startsWith(PathDelim)) << GetHomePath().toStdString();
    EXPECT_TRUE(GetHomePath().endsWith("/.config")) << GetHomePath().toStdString();
}

TEST(ProcessPaths, ReportTheExecutableAndTheCurrentFolder)
{
    const String exe = ParamStr(0);
    EXPECT_TRUE(exe.startsWith(PathDelim)) << exe.toStdString();
    // The name of the test program is fixed here and has to change along with the executable's.
    EXPECT_EQ(ExtractFileName(exe), String("platform_tests"));
    EXPECT_TRUE(FileExists(exe));
    EXPECT_EQ(ParamStr(-1), String());
    EXPECT_EQ(ParamStr(1), String());

    char buffer[4096];
    // getcwd returns null if the path does not fit; the test must stop then, as the buffer would
    // hold no valid string to compare.
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(GetCurrentDir(), String::fromUtf8(buffer));
}

} // namespace
