#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/inifiles.h"
#include "support/unprivileged.h"

namespace {
class IniFile : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = TFormatSettings::Create(QStringLiteral("en-US")); }
    void TearDown() override { FormatSettings = FSaved; }

    QString path() const { return FDir.filePath(QStringLiteral("gantrove.ini")); }

    QByteArray contents() const
    {
        QFile file(path());
        // The marker tells a file that is absent from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void setContents(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile is closed on leaving the function, which flushes the bytes before a TIniFile
        // reads them.
        file.write(bytes);
    }

    // The permission bits of the file, or -1 when it is gone.
    int mode() const
    {
        struct stat info;
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    void setMode(const QString &name, int mode) const
    {
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode_t(mode)), 0);
    }

    // Everything in the folder, hidden entries and broken links too: a write leaves no other.
    QStringList files() const
    {
        return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir FDir;

private:
    // Copied while the fixture is being built, before SetUp replaces the global, so TearDown has
    // the original value to put back.
    TFormatSettings FSaved = FormatSettings;
};

TEST_F(IniFile, MissingFileReadsDefaultsAndIsNotCreated)
{
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("config", "Paths", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadInteger("config", "PathsItemIndex", -1), -1);
    EXPECT_TRUE(ini.ReadBool("config", "SearchSubFolders", true));
    EXPECT_FALSE(ini.ReadBool("config", "CaseSensitiveQuery", false));
    EXPECT_EQ(ini.ReadDateTime("options", "CreationTimeFromDateTime", 45356.5), 45356.5);
    // Reading alone leaves the disk untouched.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFile, WritesEachTypeInItsTextFormAndReadsItBack)
{
    TIniFile ini(path());
    // Whole seconds, because the stored text has no milliseconds and could not give them back.
    const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
    ini.WriteString("config", "Paths", R"("C:\a b",D:\data)");
    ini.WriteInteger("config", "PathsItemIndex", -1);
    ini.WriteBool("config", "SearchSubFolders", true);
    ini.WriteBool("config", "CaseSensitiveQuery", false);
    ini.WriteInteger("MainForm", "Left", std::numeric_limits<int32>::min());
    ini.WriteDateTime("options", "CreationTimeFromDateTime", moment);

    // Sections and entries stand in the order of their first write. Booleans become 1 or 0, the
    // quotes in Paths are kept as they are, and 14:07:09 becomes 2:07:09 PM.
    EXPECT_EQ(contents(), "[config]\n"
                          "Paths=\"C:\\a b\",D:\\data\n"
                          "PathsItemIndex=-1\n"
                          "SearchSubFolders=1\n"
                          "CaseSensitiveQuery=0\n"
                          "[MainForm]\n"
                          "Left=-2147483648\n"
                          "[options]\n"
                          "CreationTimeFromDateTime=3/5/2024 2:07:09 PM\n");
    // A second object on the same path shows that the values come from the disk and not from the
    // writer's memory.
    const TIniFile reader(path());
    EXPECT_EQ(reader.ReadString("config", "Paths", ""), R"("C:\a b",D:\data)");
    EXPECT_EQ(reader.ReadInteger("config", "PathsItemIndex", 5), -1);
    EXPECT_TRUE(reader.ReadBool("config", "SearchSubFolders", false));
    EXPECT_FALSE(reader.ReadBool("config", "CaseSensitiveQuery", true));
    EXPECT_EQ(reader.ReadInteger("MainForm", "Left", 0), std::numeric_limits<int32>::min());
    // The time is a fraction of a day, so the comparison allows for rounding in the last digits.
    EXPECT_DOUBLE_EQ(reader.ReadDateTime("options", "CreationTimeFromDateTime", 0), moment);
}

TEST_F(IniFile, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    TIniFile ini(path());
    ini.WriteBool("options", "CreationTime", true);
    ini.WriteBool("Options", "CreationTimeFrom", false);
    // Finds the entry of the first write: its value turns to 0, but the name keeps its capitals.
    ini.WriteBool("OPTIONS", "creationtime", false);
    // Spaces around the section and the name are dropped, so this lands in the same section too.
    ini.WriteInteger("  options ", " MinimunSize ", 10);
    EXPECT_EQ(contents(), "[options]\nCreationTime=0\nCreationTimeFrom=0\nMinimunSize=10\n");
    EXPECT_FALSE(ini.ReadBool("oPtIoNs", "CREATIONTIME", true));
    EXPECT_EQ(ini.ReadInteger("Options", "minimunsize", 0), 10);
}

TEST_F(IniFile, ReadsHandWrittenValuesByTheProfileRules)
{
    // Mixes LF with CR LF and puts spaces around names and values, as an editor might leave them.
    setContents("Orphan=before any section\n"
                "; a comment=with an equals sign\n"
                "[ Config ]\r\n"
                "  Paths  =  C:\\a b  \r\n"
                "Quoted=\"x y\"\n"
                "Empty=\n"
                "Hex=0x1F\n"
                "HexUpper=0X1f\n"
                "Negative=-5\n"
                "Word=yes\n"
                "Two=2\n"
                "Zero=0\n"
                "Spaced= 7 \n"
                "Equals=a=b\n"
                "a line without equals sign\n"
                "Paths=second entry is ignored\n"
                "[MainForm]\n"
                "Left=120\n");
    const TIniFile ini(path());
    // The value begins after the first equals sign, so "Equals" reads as a=b, and quotes are part
    // of the value. The default comes back for an entry above the first section, a comment, an
    // entry of another section and a line without an equals sign. Of the two Paths entries the
    // first counts.
    const struct {
        const char *key;
        const char *expected;
    } strings[] = {
        {"paths", "C:\\a b"}, {"Quoted", "\"x y\""}, {"Empty", ""}, {"Equals", "a=b"},
        {"Orphan", "<default>"}, {"; a comment", "<default>"}, {"Left", "<default>"},
        {"a line without equals sign", "<default>"},
    };
    for (const auto &c : strings)
        EXPECT_EQ(ini.ReadString("config", c.key, "<default>").toStdString(), c.expected) << c.key;

    // 0x1F is 1 * 16 + 15 = 31, with x and the digits in either case. Text that is no number, or
    // is empty, gives the default just like a missing entry.
    const struct {
        const char *key;
        int32 expected;
    } integers[] = {{"Hex", 31}, {"HexUpper", 31}, {"Negative", -5}, {"Spaced", 7}, {"Word", -1}, {"Empty", -1}, {"Missing", -1}};
    for (const auto &c : integers)
        EXPECT_EQ(ini.ReadInteger("config", c.key, -1), c.expected) << c.key;

    // Read with both defaults, because "yes" is no number and so decides nothing. Any number but 0
    // reads as true, -5 included.
    EXPECT_TRUE(ini.ReadBool("config", "Word", true));
    EXPECT_FALSE(ini.ReadBool("config", "Word", false));
    EXPECT_TRUE(ini.ReadBool("config", "Two", false));
    EXPECT_TRUE(ini.ReadBool("config", "Negative", false));
    EXPECT_FALSE(ini.ReadBool("config", "Zero", true));
    EXPECT_EQ(ini.ReadInteger("mainform", "left", -1), 120);
    // A path is no date, so the default is returned and nothing is raised.
    EXPECT_EQ(ini.ReadDateTime("config", "Paths", 3.5), 3.5);
}

TEST_F(IniFile, RewriteKeepsCommentsUnknownLinesAndOtherSections)
{
    setContents("\xEF\xBB\xBF; settings of Gantrove\n"
                "[config]\n"
                "Paths=old\n"
                "# not an entry\n"
                "\n"
                "[Options]\n"
                "CreationTime=1\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("config", "Paths", ""), "old");
    ini.WriteString("config", "Paths", "new");
    ini.WriteInteger("config", "PathsItemIndex", 0);
    ini.WriteBool("options", "ViewDateAndFileSizeFilters", false);
    ini.WriteString("MainForm", "Left", "120");
    EXPECT_EQ(contents(), "\xEF\xBB\xBF; settings of Gantrove\n"
                          "[config]\n"
                          "Paths=new\n"
                          "PathsItemIndex=0\n"
                          "# not an entry\n"
                          "\n"
                          "[Options]\n"
                          "CreationTime=1\n"
                          "ViewDateAndFileSizeFilters=0\n"
                          "[MainForm]\n"
                          "Left=120\n");
}

TEST_F(IniFile, DuplicateSectionsUseTheFirst)
{
    setContents("[options]\nA=1\n[Options]\nA=2\nB=3\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("options", "A", 0), 1);
    // B stands only in the second [Options], which is not searched.
    EXPECT_EQ(ini.ReadInteger("options", "B", 0), 0);
    ini.WriteInteger("Options", "B", 4);
    // The write adds B=4 to the first section and leaves the B=3 of the second as it was.
    EXPECT_EQ(contents(), "[options]\nA=1\nB=4\n[Options]\nA=2\nB=3\n");
}

TEST_F(IniFile, LongAndNonAsciiValuesAreReadWhole)
{
    TIniFile ini(path());
    String history;
    // Builds over 20000 characters, beyond what a small fixed buffer would hold, with letters that
    // no single Western code page covers.
    for (int i = 0; history.size() < 20000; ++i)
        history += QStringLiteral("\"C:\\Users\\J\u00fcrgen\\\u65e5\u672c %1\",").arg(i);
    ini.WriteString("config", "Paths", history);
    EXPECT_EQ(ini.ReadString("config", "Paths", ""), history);
    EXPECT_TRUE(contents().contains("J\xC3\xBCrgen"));
    EXPECT_FALSE(contents().startsWith("\xEF\xBB\xBF"));
}

TEST_F(IniFile, WriteReplacesTheFileWholeThroughANewFile)
{
    TIniFile ini(path());
    ini.WriteString("config", "Paths", "first");
    // A second name for the old file keeps the old text: the write went to a
    // new file that took the name, never into the old one.
    const QString oldName = FDir.filePath(QStringLiteral("old.ini"));
    // A hard link gives the same file a second name, so writing into it in place would change the
    // text under both names.
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(), QFile::encodeName(oldName).constData()), 0);
    ini.WriteString("config", "Paths", "second");
    QFile old(oldName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "[config]\nPaths=first\n");
    EXPECT_EQ(contents(), "[config]\nPaths=second\n");
    // Only the two names remain. Hidden files are listed too, so a temporary file left behind
    // would be counted.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(IniFile, WriteTheSystemRefusesRaisesNamingTheFile)
{
    const QString blocker = FDir.filePath(QStringLiteral("plain-file"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString paths[] = {blocker + QStringLiteral("/gantrove.ini"), QStringLiteral("/proc/gantrove.ini")};
    for (const QString &p : paths) {
        TIniFile ini(p);
        try {
            ini.WriteBool("options", "CreationTime", true);
            ADD_FAILURE() << "no exception for " << p.toStdString();
        } catch (const EIniFileException &e) {
            EXPECT_TRUE(e.Message().contains(p)) << e.Message().toStdString();
        }
        EXPECT_EQ(ini.ReadBool("options", "CreationTime", false), false);
    }
}

// A damaged line, whatever it holds, is neither a header nor an entry: the
// lines after it read as usual, and a write elsewhere keeps it byte for byte.
TEST_F(IniFile, DamagedLinesAreSkippedAndKeptByteForByte)
{
    const struct {
        const char *name;
        QByteArray line;
    } damages[] = {
        {"binary junk", QByteArray("\x00\x01\xFF\xFE\x7F junk \x00=\r mid \x1B[", 22)},
        {"open header", "[garbage without its bracket"},
        {"5 MB line", "Long=" + QByteArray(5 << 20, 'A')},
        {"5 MB header", "[" + QByteArray(5 << 20, 'B') + "]"},
        {"invalid UTF-8", "Bad=\xC3\x28 \xA0\xA1 \xF0\x28\x8C\xBC \xED\xA0\x80"},
        {"byte-order marks inside", "\xEF\xBB\xBF; marked\n\xEF\xBB\xBF\xEF\xBB\xBF" "Bad=\xFF\n\xEF\xBB\xBF[x"},
    };
    for (const auto &d : damages) {
        SCOPED_TRACE(d.name);
        const QByteArray before = "[config]\nA=1\n" + d.line + "\nB=2\n[MainForm]\nLeft=120\n";
        setContents(before);
        TIniFile ini(path());
        EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
        EXPECT_EQ(ini.ReadInteger("config", "B", -1), 2);
        EXPECT_EQ(ini.ReadInteger("MainForm", "Left", -1), 120);
        EXPECT_EQ(ini.ReadString("config", "Long", "<default>"), "<default>");
        ini.WriteInteger("config", "A", 5);
        QByteArray after = before;
        after.replace("A=1\n", "A=5\n");
        EXPECT_TRUE(contents() == after);
    }
}

TEST_F(IniFile, BytesThatAreNotUtf8ReadAndWriteWithoutLoss)
{
    setContents("[config]\nPaths=/data/caf\xE9,/m\xC3\xBCsic\n");
    TIniFile ini(path());
    const String paths = ini.ReadString("config", "Paths", "");
    EXPECT_EQ(paths.size(), 17);
    EXPECT_EQ(paths[9], QChar(0xDCE9));
    EXPECT_TRUE(paths.endsWith(QStringLiteral(",/m\u00fcsic")));
    ini.WriteString("config", "Paths", paths + ",/x");
    EXPECT_EQ(contents(), "[config]\nPaths=/data/caf\xE9,/m\xC3\xBCsic,/x\n");
}

TEST_F(IniFile, LineBreaksInAValueCannotStartLines)
{
    TIniFile ini(path());
    ini.WriteString("config", "Paths", "a\nb\r\n[MainForm]\nLeft=1");
    EXPECT_EQ(contents(), "[config]\nPaths=a b  [MainForm] Left=1\n");
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", -1), -1);
}

TEST_F(IniFile, ReplacingTheFileKeepsItsPermissions)
{
    for (const int m : {0600, 0640, 0664}) {
        setContents("[config]\nPaths=old\n");
        setMode(path(), m);
        TIniFile ini(path());
        ini.WriteString("config", "Paths", "new");
        EXPECT_EQ(contents(), "[config]\nPaths=new\n");
        EXPECT_EQ(mode(), m);
    }
}

// A file that cannot be read whole reads as defaults and is never replaced:
// a write raises and leaves it exactly as it was.
TEST_F(IniFile, AFileThatCannotBeReadIsNeverReplaced)
{
    const QString folder = FDir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link(FDir.filePath(QStringLiteral("nowhere")), path()));
    const QString fifo = FDir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &name : {folder, path(), fifo}) {
        SCOPED_TRACE(name.toStdString());
        TIniFile ini(name);
        EXPECT_EQ(ini.ReadInteger("config", "A", -1), -1);
        EXPECT_THROW(ini.WriteInteger("config", "A", 5), EIniFileException);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("fifo.ini"), QStringLiteral("folder.ini"),
                                    QStringLiteral("gantrove.ini")}));
}

TEST_F(IniFile, AFileTooLargeToReadIsNeverReplaced)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[config]\nA=1\n");
        ASSERT_TRUE(file.resize((64 << 20) + 1));
    }
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("config", "A", -1), -1);
    EXPECT_THROW(ini.WriteInteger("config", "A", 5), EIniFileException);
    EXPECT_EQ(QFileInfo(path()).size(), (64 << 20) + 1);
}

// The checks run as an ordinary user in a child process; the child's exit
// code counts its failed checks.
TEST_F(IniFile, DeniedReadsAndWritesLeaveTheFileWhole)
{
    if (!testenv::CanBecomeUnprivileged())
        GTEST_SKIP() << "no ordinary user to run as";
    const QByteArray before = "; the user's own line\n[config]\nA=1\n";
    const struct {
        const char *name;
        int fileMode;
        int folderMode;
        int readsA;
    } cases[] = {
        {"unreadable file", 0000, 0777, -1},
        {"read-only file", 0444, 0777, 1},
        {"read-only folder", 0666, 0555, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setContents(before);
        setMode(path(), c.fileMode);
        setMode(FDir.path(), c.folderMode);
        const pid_t child = fork();
        if (child == 0) {
            if (!testenv::BecomeUnprivileged())
                _exit(100);
            TIniFile ini(path());
            int failures = ini.ReadInteger("config", "A", -1) != c.readsA;
            try {
                ini.WriteInteger("config", "A", 5);
                ++failures;
            } catch (const EIniFileException &) {
            }
            _exit(failures);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        setMode(FDir.path(), 0700);
        setMode(path(), 0600);
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(files(), QStringList{QStringLiteral("gantrove.ini")});
    }
}
// A write that the system refuses midway (here a file-size limit, as a full
// disk would) raises and leaves the old file whole, with no new file beside it.
TEST_F(IniFile, AWriteRefusedMidwayLeavesTheOldFileWhole)
{
    const QByteArray before = "; the user's own line\n[config]\nPaths=old\n";
    setContents(before);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(100);
        TIniFile ini(path());
        try {
            ini.WriteString("config", "Paths", String(8192, u'x'));
        } catch (const EIniFileException &) {
            _exit(0);
        }
        _exit(1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("gantrove.ini")});
}

// Untouched lines keep their bytes, so a rewrite keeps the file's line ends
// and its byte-order mark; new lines take the line end the file uses.
TEST_F(IniFile, RewriteKeepsTheLineEndsAndTheByteOrderMark)
{
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"CR LF with a mark", "\xEF\xBB\xBF[config]\r\nA=1\r\n; note\r\n",
         "\xEF\xBB\xBF[config]\r\nA=5\r\nB=2\r\n; note\r\n[MainForm]\r\nLeft=3\r\n"},
        {"CR LF without the last line end", "[config]\r\nA=1", "[config]\r\nA=5\r\nB=2\r\n[MainForm]\r\nLeft=3\r\n"},
        {"LF with a mark", "\xEF\xBB\xBF[config]\nA=1\n", "\xEF\xBB\xBF[config]\nA=5\nB=2\n[MainForm]\nLeft=3\n"},
        {"mixed: the first line end counts", "[config]\nA=1\r\n", "[config]\nA=5\r\nB=2\n[MainForm]\nLeft=3\n"},
        {"only a mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[config]\nA=5\nB=2\n[MainForm]\nLeft=3\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setContents(c.before);
        TIniFile ini(path());
        ini.WriteInteger("config", "A", 5);
        ini.WriteInteger("config", "B", 2);
        ini.WriteInteger("MainForm", "Left", 3);
        EXPECT_EQ(contents(), c.after);
        EXPECT_EQ(TIniFile(path()).ReadInteger("config", "A", -1), 5);
    }
}

// A second mark makes the first line no header; what is written there still
// reads back, from this object and from the file.
TEST_F(IniFile, AValueWrittenReadsBackWhateverTheFileStartsWith)
{
    const QByteArray before = "\xEF\xBB\xBF\xEF\xBB\xBF[config]\nPaths=caf\xE9\n";
    setContents(before);
    TIniFile ini(path());
    ini.WriteString("config", "Paths", "new");
    ini.WriteInteger("config", "PathsItemIndex", 0);
    for (const TIniFile *reader : {&ini, new TIniFile(path())}) {
        EXPECT_EQ(reader->ReadString("config", "Paths", "<default>"), "new");
        EXPECT_EQ(reader->ReadInteger("config", "PathsItemIndex", -1), 0);
        if (reader != &ini)
            delete reader;
    }
    EXPECT_TRUE(contents().startsWith(before));
}

// Names and values that could not be read back as written are refused: the
// write raises and the file stays as it was.
TEST_F(IniFile, AWriteThatWouldNotReadBackRaisesAndChangesNothing)
{
    const QByteArray before = "[config]\nA=1\n";
    const struct {
        const char *name;
        String section;
        String ident;
        String value;
    } cases[] = {
        {"equals sign in the key", "config", "a=b", "1"},
        {"comment key", "config", ";a", "1"},
        {"header key", "config", "[a]", "1"},
        {"empty key", "config", " ", "1"},
        {"bracket in the section", "con]fig", "A", "1"},
        {"line break in the section", "x]\nA=2\n[y", "A", "1"},
        {"line break in the key", "config", "B\nA", "1"},
        {"line too long", "config", "A", String(1 << 20, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setContents(before);
        TIniFile ini(path());
        EXPECT_THROW(ini.WriteString(c.section, c.ident, c.value), EIniFileException);
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
    }
}

// The file is read once, by the constructor; every read after that is
// answered from what was read.
TEST_F(IniFile, TheFileIsReadOnce)
{
    setContents("[config]\nA=1\nB=2\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
    const QString other = FDir.filePath(QStringLiteral("other.ini"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[config]\nA=7\nB=8\n");
    }
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path()).constData()), 0);
    EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
    EXPECT_EQ(ini.ReadInteger("config", "B", -1), 2);
    ini.WriteInteger("config", "C", 3);
    EXPECT_EQ(contents(), "[config]\nA=1\nB=2\nC=3\n");
}

// A write that would make the file larger than the reader takes raises and
// leaves the file as it was, so it can still be read; up to the limit it is
// written.
TEST_F(IniFile, NeverWritesAFileTooLargeToRead)
{
    const qint64 limit = 64 << 20;
    const QByteArray head = "[config]\nA=1\n";
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        ASSERT_TRUE(file.resize(limit - 8)); // a long line of zero bytes, kept as it is
        ASSERT_TRUE(file.seek(limit - 9));
        file.write("\n");
    }
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
    ini.WriteString("config", "A", "12345678"); // 7 bytes more: one below the limit
    ini.WriteString("config", "A", "123456789");
    EXPECT_EQ(QFileInfo(path()).size(), limit);
    EXPECT_THROW(ini.WriteString("config", "A", "1234567890"), EIniFileException);
    EXPECT_THROW(ini.WriteInteger("config", "B", 1), EIniFileException);
    EXPECT_EQ(QFileInfo(path()).size(), limit);
    EXPECT_EQ(ini.ReadString("config", "A", ""), "123456789");
    EXPECT_EQ(ini.ReadInteger("config", "B", -1), -1);
    EXPECT_EQ(TIniFile(path()).ReadString("config", "A", ""), "123456789");
    EXPECT_EQ(files(), QStringList{QStringLiteral("gantrove.ini")});
}

// Names go to the system as their own bytes: a folder or file whose name is
// not UTF-8 (an old Latin-1 home folder) is read and written like any other.
TEST_F(IniFile, NamesThatAreNotUtf8AreReadAndWritten)
{
    const QByteArray base = QFile::encodeName(FDir.path());
    const struct {
        const char *name;
        QByteArray folder;
        QByteArray file;
    } cases[] = {
        {"folder", base + "/j\xFCrgen", "/gantrove.ini"},
        {"file", base + "/plain", "/caf\xE9.ini"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::mkdir(c.folder.constData(), 0700), 0);
        const QByteArray bytes = c.folder + c.file;
        {
            const int handle = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(handle, 0);
            ASSERT_EQ(::write(handle, "[config]\nA=1\n", 13), 13);
            ::close(handle);
        }
        const String name = FileNameFromBytes(bytes.constData(), std::size_t(bytes.size()));
        TIniFile ini(name);
        EXPECT_EQ(ini.ReadInteger("config", "A", -1), 1);
        EXPECT_NO_THROW(ini.WriteInteger("config", "B", 2));
        EXPECT_EQ(TIniFile(name).ReadInteger("config", "B", -1), 2);
        // QTemporaryDir cannot take these names away.
        EXPECT_EQ(::unlink(bytes.constData()), 0);
        EXPECT_EQ(::rmdir(c.folder.constData()), 0);
    }
}

// A settings file that is a link to a file elsewhere stays a link; the file
// it names takes the new text, and a new file takes the usual permissions.
TEST_F(IniFile, ALinkIsFollowedAndANewFileTakesTheUsualPermissions)
{
    const QString target = FDir.filePath(QStringLiteral("dotfiles/gantrove.ini"));
    ASSERT_TRUE(QDir().mkdir(FDir.filePath(QStringLiteral("dotfiles"))));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[config]\nA=1\n");
    }
    ASSERT_EQ(::symlink("dotfiles/gantrove.ini", QFile::encodeName(path()).constData()), 0);
    TIniFile(path()).WriteInteger("config", "A", 5);
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[config]\nA=5\n");
    EXPECT_EQ(QDir(FDir.filePath(QStringLiteral("dotfiles"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("gantrove.ini")});

    ASSERT_TRUE(QFile::remove(path()));
    const mode_t saved = ::umask(027);
    TIniFile(path()).WriteInteger("config", "A", 5);
    ::umask(saved);
    EXPECT_EQ(mode(), 0640);
}
} // namespace
