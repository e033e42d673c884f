/*
 * Runs TIniFile on real files in a temporary folder and checks both the values it answers and the
 * bytes it leaves on disk. setContents plants a hand-written file, and contents reads the result
 * without TIniFile, so an error shared by its reading and writing would still show. A write is
 * expected on disk as soon as the call returns, since no test saves or closes the object. Dates
 * are stored as text in the format of the global FormatSettings, so the fixture sets that to en-US
 * before each test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>
#include <unistd.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/inifiles.h"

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
    // The byte order mark is gone, but comments and blank lines stay. PathsItemIndex goes right
    // after the last entry of its section, above the comment line. "options" finds [Options]
    // without renaming it, and a section that is not there yet is added at the end.
    EXPECT_EQ(contents(), "; settings of Gantrove\n"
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
    // The first path uses a plain file as a folder, and the second lies in /proc, where the kernel
    // lets no one create files. Neither relies on permissions, so the test also holds when run as
    // root.
    const QString paths[] = {blocker + QStringLiteral("/gantrove.ini"), QStringLiteral("/proc/gantrove.ini")};
    for (const QString &p : paths) {
        TIniFile ini(p);
        try {
            ini.WriteBool("options", "CreationTime", true);
            ADD_FAILURE() << "no exception for " << p.toStdString();
        } catch (const EIniFileException &e) {
            EXPECT_TRUE(e.Message().contains(p)) << e.Message().toStdString();
        }
        // The refused value does not linger in the object: the read gives the default false, not
        // the true that could not be written.
        EXPECT_EQ(ini.ReadBool("options", "CreationTime", false), false);
    }
}
} // namespace
