// Shell "open" through the test opener: which target reaches the opener and
// which result code comes back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "platform/deep_folder.h"
#include "platform/os/shell.h"
#include "platform/rtl/filename.h"

namespace {
// The arguments of the last opener call. It is kept in an optional, so "never called" stays
// distinct from "called with empty strings".
struct TOpened {
    String Target;
    String WorkingFolder;
};

// Replaces the opener with a recorder, so these tests start no program. A test sees both what
// ShellExecuteW passed on, in FOpened, and how it treats the answer chosen in FAnswer.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile(FDir.filePath("doc.txt")).open(QIODevice::WriteOnly);
        QDir().mkpath(FDir.filePath("folder"));
        // The lambda captures this, so it must not outlive the fixture. TearDown replaces it with
        // an empty function before the members are destroyed.
        SetShellOpener([this](const String &target, const String &workingFolder) {
            FOpened = TOpened{target, workingFolder};
            return FAnswer;
        });
    }
    void TearDown() override { SetShellOpener({}); }

    // Clears the record first, so a value in FOpened afterwards proves that this very call reached
    // the opener. Without a directory the call gets a null pointer, which is a different input
    // from an empty string.
    int Open(const String &file, const std::optional<String> &directory = std::nullopt, const WideChar *verb = u"open")
    {
        FOpened.reset();
        return ShellExecuteW(nullptr, verb, ShellText(file), nullptr, directory ? ShellText(*directory) : nullptr,
                             SW_SHOWNORMAL);
    }

    QTemporaryDir FDir;
    std::optional<TOpened> FOpened;
    // ShellExecute reports success with values above 32, so 42 reads as success and cannot be
    // confused with an error code.
    int FAnswer = 42;
};

TEST_F(ShellOpen, HandsExistingFilesAndFoldersToTheOpenerAsAbsolutePaths)
{
    // The last two rows are relative names, which must be resolved against the directory argument
    // and not against the folder the test runs in.
    const struct {
        String file;
        std::optional<String> directory;
        String target;
    } cases[] = {
        {FDir.filePath("doc.txt"), std::nullopt, FDir.filePath("doc.txt")},
        {FDir.filePath("folder"), std::nullopt, FDir.filePath("folder")},
        {"doc.txt", FDir.path(), FDir.filePath("doc.txt")},
        {"../doc.txt", FDir.filePath("folder"), FDir.filePath("doc.txt")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Open(c.file, c.directory), 42) << c.file.toStdString();
        ASSERT_TRUE(FOpened) << c.file.toStdString();
        // cleanPath folds "..", so "folder/../doc.txt" and "doc.txt" both pass; what counts is the
        // file that is named.
        EXPECT_EQ(QDir::cleanPath(FOpened->Target), c.target);
        // The working folder is handed over as given, and a null directory arrives as an empty
        // string.
        EXPECT_EQ(FOpened->WorkingFolder, c.directory.value_or(String()));
    }
}

// A name that is not UTF-8 and a path beyond the system's limit reach the
// opener exactly.
TEST_F(ShellOpen, HandsNamesThatAreNotUtf8AndDeepPathsExactly)
{
    // The bytes 0xff and 0xfe never occur in UTF-8. The file is created with the system call, so
    // no conversion from a string can alter its name.
    const QByteArray bad = FileNameToBytes(FDir.path()) + "/bad\xff\xfe.txt";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    TDeepFolder deep(FDir.path());
    ASSERT_TRUE(deep.IsValid() && deep.Write("deep.txt", "x"));
    // The last target ends in a slash and names the deep folder itself, so folders are covered as
    // well as files.
    for (const String &target : {FileNameFromBytes(bad), deep.Path() + "/deep.txt", deep.Path() + "/"}) {
        EXPECT_EQ(Open(target), 42);
        ASSERT_TRUE(FOpened);
        // Compared as bytes, the form the file system uses, so a replaced or dropped character
        // would show.
        EXPECT_EQ(FileNameToBytes(FOpened->Target), FileNameToBytes(target));
    }
}

TEST_F(ShellOpen, AnswersWhatTheOpenerAnswers)
{
    // The values lie on both sides of the limit of 32. An answer must come back unchanged, whether
    // it means failure or success.
    for (const int answer : {2, 31, 32, 33, 42}) {
        FAnswer = answer;
        EXPECT_EQ(Open(FDir.filePath("doc.txt")), answer);
    }
}

TEST_F(ShellOpen, ReportsAMissingFileWithoutOpening)
{
    // With FDir as the directory, an empty name could resolve to that existing folder; it must
    // still count as a missing file.
    const std::optional<String> directories[] = {std::nullopt, FDir.path()};
    for (const auto &directory : directories)
        for (const String &file : {FDir.filePath("missing.txt"), String("missing.txt"), String(), String("")}) {
            EXPECT_EQ(Open(file, directory), ERROR_FILE_NOT_FOUND) << file.toStdString();
            EXPECT_FALSE(FOpened);
        }
    // ShellText never returns null, so the null file pointer needs a direct call.
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", nullptr, nullptr, nullptr, SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FOpened);
}

TEST_F(ShellOpen, PassesAddressesAsTheyAre)
{
    // The scheme is recognised in either case, but the address arrives with its spelling untouched
    // and is not looked up as a file.
    for (const char *address : {"https://example.org/a?b=c", "HTTP://example.org", "mailto:someone@example.org",
                                "mailto://someone@example.org"}) {
        EXPECT_EQ(Open(address), 42) << address;
        ASSERT_TRUE(FOpened);
        EXPECT_EQ(FOpened->Target, address);
    }
    // This scheme is not among those passed on, so the answer is that of a missing file.
    EXPECT_EQ(Open("ftp://example.org"), ERROR_FILE_NOT_FOUND);
}

TEST_F(ShellOpen, KnowsOnlyTheOpenVerb)
{
    // A null or empty verb stands for the default action, which is to open. Below, "opens" makes
    // sure that a mere prefix does not match.
    for (const WideChar *verb : {u"open", u"OPEN", u"", static_cast<const WideChar *>(nullptr)}) {
        EXPECT_EQ(Open(FDir.filePath("doc.txt"), std::nullopt, verb), 42);
        EXPECT_TRUE(FOpened);
    }
    for (const WideChar *verb : {u"print", u"edit", u"opens"}) {
        EXPECT_EQ(Open(FDir.filePath("doc.txt"), std::nullopt, verb), SE_ERR_NOASSOC);
        EXPECT_FALSE(FOpened);
    }
}

// The default opener, with a stand-in xdg-open first on PATH: the stand-in
// is a small script, so no real program is launched.
class DesktopOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FBin.isValid());
        FSavedPath = qgetenv("PATH");
        qputenv("PATH", FBin.path().toLocal8Bit() + ":" + FSavedPath);
        QFile(FDir.filePath("doc with blanks.txt")).open(QIODevice::WriteOnly);
    }
    // The environment belongs to the whole process, so later tests would otherwise search a
    // deleted folder.
    void TearDown() override { qputenv("PATH", FSavedPath); }

    // Writes the script anew on each call; truncating keeps the tail of a longer earlier body from
    // surviving.
    void StandIn(const QByteArray &body)
    {
        QFile script(FBin.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\n" + body + "\n");
        // Closing flushes the text and must come before the launch, since Linux refuses to execute
        // a file that is still open for writing.
        script.close();
        // A newly created file has no execute permission, and without it the script could not be
        // started.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    int Open(const String &directory = String())
    {
        return ShellExecuteW(nullptr, u"open", ShellText(FDir.filePath("doc with blanks.txt")), nullptr,
                             ShellText(directory), SW_SHOWNORMAL);
    }
    String Read(const char *name)
    {
        QFile file(FDir.filePath(name));
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return String::fromUtf8(file.readAll());
    }

    QTemporaryDir FBin;
    QTemporaryDir FDir;
    QByteArray FSavedPath;
};

TEST_F(DesktopOpen, AnswersByTheExitStatusOrAStillRunningOpener)
{
    // "kill -9 $$" makes the shell kill itself, so there is a signal instead of an exit status;
    // that counts as a failure just like exit 3.
    const struct {
        const char *body;
        int answer;
    } cases[] = {{"exit 0", 42}, {"exit 3", SE_ERR_NOASSOC}, {"exit 4", SE_ERR_NOASSOC}, {"kill -9 $$", SE_ERR_NOASSOC},
                 {"sleep 2", 42}};
    for (const auto &c : cases) {
        StandIn(c.body);
        EXPECT_EQ(Open(), c.answer) << c.body;
    }
}

TEST_F(DesktopOpen, HandsTheTargetAsOneArgumentInTheWorkingFolder)
{
    // The script names its output after its first argument. Were the path split at the blanks, the
    // files would get other names and Read would fail.
    StandIn("printf '%s' \"$1\" > \"$1.arg\"; pwd > \"$1.pwd\"");
    // The working folder differs from the document's folder, so the two cannot be mixed up in the
    // result. The reads below need the script to have finished when the call returns.
    EXPECT_EQ(Open(FBin.path()), 42);
    EXPECT_EQ(Read("doc with blanks.txt.arg"), FDir.filePath("doc with blanks.txt"));
    EXPECT_EQ(Read("doc with blanks.txt.pwd").trimmed(), FBin.path());
}

// A relative name that reads like an option or a command reaches the opener
// as one absolute path and is never run.
TEST_F(DesktopOpen, AHostileNameIsNeitherAnOptionNorACommand)
{
    // Records the argument count and the first argument, so a correct call gives "1|" and the
    // absolute path. The fixed name "opened" is overwritten in each round.
    StandIn("printf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$1\")/opened\"");
    for (const char *name : {"-h", "--help", "$(touch PWNED)", "`touch PWNED`", "a;touch PWNED"}) {
        SCOPED_TRACE(name);
        // The file must exist, or the call would end with "not found" before reaching the opener.
        QFile(FDir.filePath(name)).open(QIODevice::WriteOnly);
        EXPECT_EQ(ShellExecuteW(nullptr, u"open", ShellText(name), nullptr, ShellText(FDir.path()), SW_SHOWNORMAL), 42);
        EXPECT_EQ(Read("opened"), "1|" + FDir.filePath(name));
    }
    // A shell that ran one of the names would leave this file in its current folder, so both
    // folders are searched.
    EXPECT_FALSE(QFileInfo::exists(FDir.filePath("PWNED")));
    EXPECT_FALSE(QFileInfo::exists(FBin.filePath("PWNED")));
}

TEST_F(DesktopOpen, HandsTheBytesOfANameThatIsNotUtf8)
{
    const QByteArray bad = FileNameToBytes(FDir.path()) + "/bad\xff.txt";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    StandIn("printf '%s' \"$1\" > \"$1.arg\"");
    EXPECT_EQ(ShellExecuteW(nullptr, u"open", ShellText(FileNameFromBytes(bad)), nullptr, nullptr, SW_SHOWNORMAL), 42);
    const int arg = ::open((bad + ".arg").constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(arg, 0);
    char buffer[4096];
    const ssize_t length = ::read(arg, buffer, sizeof buffer);
    ::close(arg);
    // A failed read gives -1, which QByteArray would take as "measure up to the terminating zero"
    // in a buffer that has none; max turns it into 0.
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(length, 0))), bad);
}

TEST_F(DesktopOpen, WithoutAnOpenerNothingIsAssociated)
{
    qputenv("PATH", FBin.path().toLocal8Bit());
    EXPECT_EQ(Open(), SE_ERR_NOASSOC);
}

TEST(ShellText, IsNeverANullPointer)
{
    // A null String and an empty one compare equal, so both must come back from the pointer as
    // empty text.
    for (const String &text : {String(), String(""), String("a b"), String::fromUtf16(u"\u00e9\u20ac")}) {
        const WideChar *chars = ShellText(text);
        ASSERT_NE(chars, nullptr);
        EXPECT_EQ(String::fromUtf16(chars), text);
    }
}
} // namespace
