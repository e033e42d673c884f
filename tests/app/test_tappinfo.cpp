// The settings object: its folder, the names taken from the executable, the
// values of sections config and MainForm as read and as written, damaged
// and refused settings files, and the two failures that end the process.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/unprivileged.h"
#include "tests/app/appinfo_support.h"

using namespace appinfotest;
using ::testing::ExitedWithCode;

namespace {
using AppInfoSettings = SettingsFixture;

// Compared byte for byte with the saved file, so the order of sections and keys counts as much as
// the values. Bools are written as 1 and 0. The values must agree with ExpectDefaults, which
// checks the same defaults as they are read.
const QByteArray DefaultsWritten = "[config]\n"
                                   "Paths=\n"
                                   "PathsItemIndex=-1\n"
                                   "IncludeFiles=\n"
                                   "IncludeFilesItemIndex=-1\n"
                                   "ExcludeFiles=\n"
                                   "ExcludeFilesItemIndex=-1\n"
                                   "ToSearch=\n"
                                   "ToSearchItemIndex=-1\n"
                                   "SearchSubFolders=1\n"
                                   "CaseSensitiveQuery=0\n"
                                   "NumberOfLinesToShow=1\n"
                                   "[MainForm]\n"
                                   "Left=-1\n"
                                   "Top=-1\n"
                                   "Height=-1\n"
                                   "Width=-1\n";

// No file of this process may grow beyond bytes; a write beyond fails.
bool LimitFileSize(qsizetype bytes)
{
    // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write fail with an
    // error that the code under test can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit drops along with the soft one and holds for the rest of the process, so this
    // is called only in the child of a death test.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Serves for an object made without a settings file and for one that has read DefaultsWritten.
// Every check is an EXPECT, so one run shows all values that differ.
void ExpectDefaults(const TAppInfo &info)
{
    EXPECT_EQ(info.GetPaths(), "");
    EXPECT_EQ(info.GetPathsItemIndex(), -1);
    EXPECT_EQ(info.GetIncludeFiles(), "");
    EXPECT_EQ(info.GetIncludeFilesItemIndex(), -1);
    EXPECT_EQ(info.GetExcludeFiles(), "");
    EXPECT_EQ(info.GetExcludeFilesItemIndex(), -1);
    EXPECT_EQ(info.GetToSearch(), "");
    EXPECT_EQ(info.GetToSearchItemIndex(), -1);
    EXPECT_TRUE(info.GetSearchSubFolders());
    EXPECT_FALSE(info.GetCaseSensitiveQuery());
    EXPECT_EQ(info.GetNumberOfLinesToShow(), 1);
    EXPECT_EQ(info.GetLeft(), -1);
    EXPECT_EQ(info.GetTop(), -1);
    EXPECT_EQ(info.GetHeight(), -1);
    EXPECT_EQ(info.GetWidth(), -1);
}

TEST_F(AppInfoSettings, FirstStartCreatesTheFolderReadsDefaultsAndWritesThem)
{
    // A folder left from before would make the isDir check below prove nothing.
    ASSERT_FALSE(QFileInfo::exists(Folder()));
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
    // Making the object creates the folder but no file; the file first appears with SaveSettings.
    EXPECT_FALSE(QFileInfo::exists(IniPath()));
    EXPECT_EQ(info->GetProductName(), "Gantrove");
    EXPECT_EQ(info->GetVersion(), "1.0");
    EXPECT_EQ(info->GetHelpFileName(), "gantrove.chm");
    ExpectDefaults(*info);

    EXPECT_EQ(info->SaveSettings(), 0);
    EXPECT_EQ(Contents(), DefaultsWritten);
    // A second object reads the file just written, which shows that the written forms read back as
    // the same values, such as SearchSubFolders=1 as true.
    const std::unique_ptr<TAppInfo> again = NewAppInfo();
    ExpectDefaults(*again);
}

TEST_F(AppInfoSettings, ReadsStoredValuesByTheProfileRules)
{
    // The section names differ in case from the written [config] and [MainForm], and are still
    // found.
    SetContents("[CONFIG]\n"
                "Paths=\"/home/a b\",/srv\n"
                "PathsItemIndex=0x1F\n"
                "IncludeFiles=*.cpp\n"
                "IncludeFilesItemIndex=0\n"
                "ExcludeFiles=*.o\n"
                "ExcludeFilesItemIndex=seven\n"
                "ToSearch=needle\n"
                "ToSearchItemIndex=-1\n"
                "NumberOfLinesToShow=7\n"
                "[mainform]\n"
                "Left=120\n"
                "Top=0x10\n"
                "Height=600\n"
                "Width=931\n");
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    // The value comes back whole: the quotes round the first path stay, and the list is not split
    // at the comma.
    EXPECT_EQ(info->GetPaths(), "\"/home/a b\",/srv");
    // Numbers may be hexadecimal: 0x1F is 16 + 15 = 31, and Top=0x10 below is 16.
    EXPECT_EQ(info->GetPathsItemIndex(), 31);
    EXPECT_EQ(info->GetIncludeFiles(), "*.cpp");
    EXPECT_EQ(info->GetIncludeFilesItemIndex(), 0);
    EXPECT_EQ(info->GetExcludeFiles(), "*.o");
    // Text that is no number gives the default -1, just as a missing key does.
    EXPECT_EQ(info->GetExcludeFilesItemIndex(), -1);
    EXPECT_EQ(info->GetToSearch(), "needle");
    EXPECT_EQ(info->GetToSearchItemIndex(), -1);
    EXPECT_EQ(info->GetNumberOfLinesToShow(), 7);
    EXPECT_EQ(info->GetLeft(), 120);
    EXPECT_EQ(info->GetTop(), 16);
    EXPECT_EQ(info->GetHeight(), 600);
    EXPECT_EQ(info->GetWidth(), 931);
}

TEST_F(AppInfoSettings, BoolsReadAsIntegers)
{
    // Both keys get the same text but have opposite defaults, true for SearchSubFolders and false
    // for CaseSensitiveQuery. A row of true and false therefore means that both fell back to the
    // default, as "yes" and the empty text do. A row of equal values means that the number was
    // read: zero is false, anything else is true, -1 included.
    const struct {
        const char *stored;
        bool subFolders;
        bool caseSensitive;
    } cases[] = {{"yes", true, false}, {"0", false, false}, {"2", true, true},
                 {"-1", true, true},   {"0x0", false, false}, {"", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        SetContents(QByteArray("[config]\nSearchSubFolders=") + c.stored + "\nCaseSensitiveQuery=" + c.stored + "\n");
        // Each row gets an object of its own, made after the file is replaced.
        const std::unique_ptr<TAppInfo> info = NewAppInfo();
        EXPECT_EQ(info->GetSearchSubFolders(), c.subFolders);
        EXPECT_EQ(info->GetCaseSensitiveQuery(), c.caseSensitive);
    }
}

TEST_F(AppInfoSettings, SettersStoreAndSaveSettingsWritesEveryKeyInItsForm)
{
    // A comment and a section that the settings object does not know. Saving has to keep them as
    // they are and put its own sections behind them.
    SetContents("; kept\n[Options]\nCreationTime=1\n");
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    // The second argument is the list that GetPaths returns and SaveSettings writes. The first is
    // the current text; the next call shows that an empty one turns the index into -1, whatever
    // index is passed.
    EXPECT_EQ(info->SetPaths("/srv", "/srv,\"/home/a b\"", 0), 0);
    EXPECT_EQ(info->SetIncludeFiles("", "*.cpp,*.h", 1), 0); // no text: no index
    // The index is not checked against the list: 3 is stored and written although the list is
    // empty.
    EXPECT_EQ(info->SetExcludeFiles("*.o", "", 3), 0);
    EXPECT_EQ(info->SetToSearch("", "", -1), 0);
    EXPECT_EQ(info->SetSearchSubFolders(false), 0);
    EXPECT_EQ(info->SetCaseSensitiveQuery(true), 0);
    EXPECT_EQ(info->SetNumberOfLinesToShow(7), 0);
    // The order is left, top, width, height, while the file holds Height before Width; swapping
    // the last two would show in the checks on 931 and 600. A negative top is kept.
    EXPECT_EQ(info->SetMainFormBounds(120, -5, 931, 600), 0);
    EXPECT_EQ(info->GetPaths(), "/srv,\"/home/a b\"");
    EXPECT_EQ(info->GetPathsItemIndex(), 0);
    EXPECT_EQ(info->GetIncludeFilesItemIndex(), -1);
    EXPECT_EQ(info->GetExcludeFilesItemIndex(), 3);
    EXPECT_EQ(info->GetToSearchItemIndex(), -1);
    EXPECT_EQ(info->GetLeft(), 120);
    EXPECT_EQ(info->GetTop(), -5);
    EXPECT_EQ(info->GetWidth(), 931);
    EXPECT_EQ(info->GetHeight(), 600);
    // Nothing reaches the file before SaveSettings.
    EXPECT_EQ(Contents(), "; kept\n[Options]\nCreationTime=1\n");

    EXPECT_EQ(info->SaveSettings(), 0);
    EXPECT_EQ(Contents(), "; kept\n"
                          "[Options]\n"
                          "CreationTime=1\n"
                          "[config]\n"
                          "Paths=/srv,\"/home/a b\"\n"
                          "PathsItemIndex=0\n"
                          "IncludeFiles=*.cpp,*.h\n"
                          "IncludeFilesItemIndex=-1\n"
                          "ExcludeFiles=\n"
                          "ExcludeFilesItemIndex=3\n"
                          "ToSearch=\n"
                          "ToSearchItemIndex=-1\n"
                          "SearchSubFolders=0\n"
                          "CaseSensitiveQuery=1\n"
                          "NumberOfLinesToShow=7\n"
                          "[MainForm]\n"
                          "Left=120\n"
                          "Top=-5\n"
                          "Height=600\n"
                          "Width=931\n");
    // Section names match without regard to case here too. The default passed is false, so true
    // can only come from the stored 1.
    EXPECT_EQ(info->GetIniFile()->ReadBool("options", "CreationTime", false), true);
}

TEST(ProgramFileNames, ComeFromTheExecutablesName)
{
    // Only what follows the last dot of the file name is replaced: archive.tar.gz becomes
    // archive.tar.ini. A name without a dot gets the ending appended, and a dot in a folder name,
    // as in v1.2, plays no part.
    const struct {
        const char *executable;
        const char *ini;
        const char *help;
    } cases[] = {
        {"/usr/local/bin/gantrove", "gantrove.ini", "gantrove.chm"},
        {"/opt/tools/tool.exe", "tool.ini", "tool.chm"},
        {"tool.exe", "tool.ini", "tool.chm"},
        {"/opt/v1.2/archive.tar.gz", "archive.tar.ini", "archive.tar.chm"},
    };
    for (const auto &c : cases) {
        const TProgramFileNames names = ProgramFileNames(c.executable);
        EXPECT_EQ(names.IniFileName, c.ini) << c.executable;
        EXPECT_EQ(names.HelpFileName, c.help) << c.executable;
    }
}

TEST(SettingsFolder, FollowsLocalAppDataThenTheConfigHome)
{
    // LOCALAPPDATA comes first, then XDG_CONFIG_HOME, then .config under HOME. An empty
    // LOCALAPPDATA counts as unset, a slash at the end is not doubled, and a relative
    // XDG_CONFIG_HOME is passed over.
    const struct {
        std::optional<QString> localAppData;
        std::optional<QString> configHome;
        const char *expected;
    } cases[] = {
        {"/data/local", "/data/xdg", "/data/local/Gantrove"},
        {"", "/data/xdg", "/data/xdg/Gantrove"},
        {std::nullopt, "/data/xdg/", "/data/xdg/Gantrove"},
        {std::nullopt, "relative", "/home/tester/.config/Gantrove"},
        {std::nullopt, std::nullopt, "/home/tester/.config/Gantrove"},
    };
    // Set for the whole table, because the last two rows fall back to it.
    const TEnvironment home("HOME", "/home/tester");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        const TEnvironment localAppData("LOCALAPPDATA", c.localAppData);
        const TEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(SettingsFolder("Gantrove"), c.expected);
    }
}

TEST_F(AppInfoSettings, ExistingFolderIsUsedAsItIs)
{
    // Creating a folder that exists fails at system level. Getting past NewAppInfo shows that this
    // is not taken for the failure that ends the process.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    EXPECT_TRUE(QFileInfo(Folder()).isDir());
}

TEST_F(AppInfoSettings, ConfigFolderOfANewAccountIsMadeWithTheSettingsFolder)
{
    const TEnvironment localAppData("LOCALAPPDATA", std::nullopt);
    const TEnvironment home("HOME", FBase.filePath("new-account"));
    // Only the home folder is made. Both .config and Gantrove are missing below it, so two levels
    // have to be created here, whereas a missing LOCALAPPDATA folder ends the process in the next
    // test.
    ASSERT_TRUE(QDir().mkpath(FBase.filePath("new-account")));
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    EXPECT_TRUE(QFileInfo(FBase.filePath("new-account/.config/Gantrove")).isDir());
    EXPECT_EQ(info->SaveSettings(), 0);
    EXPECT_TRUE(QFileInfo(FBase.filePath("new-account/.config/Gantrove/gantrove.ini")).isFile());
}

TEST_F(AppInfoSettings, FolderThatCannotBeCreatedIsReportedAndEndsTheProcess)
{
    // One level is created: a missing parent, or a file where the folder
    // should be, leaves no folder.
    const QString plainFile = FBase.filePath("plain");
    {
        // The block ends the QFile's life, which closes it and leaves an empty file on disk.
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString bases[] = {FBase.filePath("missing"), plainFile};
    for (const QString &base : bases) {
        SCOPED_TRACE(base.toStdString());
        // Set before the death test, so that its child process inherits the value.
        const TEnvironment localAppData("LOCALAPPDATA", base);
        // A regular expression, hence the escaped brackets and bar. The child reports a window as
        // [title|text].
        const QString message = "\\[Gantrove\\|The directory " + base + "/Gantrove could not be created\\]";
        // The statement runs in a child process. Exit code -1 arrives as 255, since only the low
        // eight bits are passed on. If NewAppInfo returned, the child would reach the end of the
        // statement and the death test would fail.
        EXPECT_EXIT(
            {
                const auto reporter = ReportModalWindows();
                NewAppInfo();
                std::fputs("still running\n", stderr);
            },
            ExitedWithCode(255), message.toStdString());
        // The child works on the same disk, so the parent can see that no folder was left.
        EXPECT_FALSE(QFileInfo::exists(base + "/Gantrove"));
    }
}

// A damaged settings file starts with the defaults for what cannot be read;
// the lines after the damage read as usual, and saving keeps the damage.
TEST_F(AppInfoSettings, DamagedFileStartsWithDefaultsAndKeepsItsLines)
{
    // The length 11 is given because the first byte is zero, and a plain C string would end there.
    // The Paths line is 5 << 20 = 5242880 bytes long, and in the ToSearch line C3 opens a two-byte
    // UTF-8 sequence that 28 does not continue.
    const QByteArray damage = QByteArray("\x00\xFF\xFE junk \x01\x02", 11) + "\n" +
                              "[config\n" + // no closing bracket: no header
                              "Paths=" + QByteArray(5 << 20, 'x') + "\n" +
                              "ToSearch=caf\xC3\x28\n";
    // The broken header opens no section, so the lines after it still belong to the [config] of
    // the first line.
    SetContents("[config]\n" + damage + "NumberOfLinesToShow=4\n[MainForm]\nLeft=120\n");
    const std::unique_ptr<TAppInfo> info = NewAppInfo();
    // The overlong line is not read, so Paths has its default.
    EXPECT_EQ(info->GetPaths(), "");
    // A byte that is not valid UTF-8 becomes the lone surrogate 0xDC00 + byte, here 0xDCC3, so
    // that saving can write the same byte back. 0x28 is the bracket.
    EXPECT_EQ(info->GetToSearch(), QString("caf") + QChar(0xDCC3) + "(");
    EXPECT_EQ(info->GetNumberOfLinesToShow(), 4);
    EXPECT_EQ(info->GetLeft(), 120);
    EXPECT_EQ(info->SaveSettings(), 0);
    const QByteArray written = Contents();
    // Everything before the ToSearch line, the junk, the broken header and the overlong line, has
    // to survive saving byte for byte.
    EXPECT_TRUE(written.startsWith("[config]\n" + damage.left(damage.indexOf("ToSearch"))));
    EXPECT_TRUE(written.contains("\nToSearch=caf\xC3\x28\n"));
    // The overlong line does not count as the Paths key, so saving adds a new one and the file
    // then holds both.
    EXPECT_TRUE(written.contains("\nPaths=\n"));
    EXPECT_TRUE(written.contains("\nNumberOfLinesToShow=4\n"));
}

// A refused write shows the message and ends the process with exit code -1;
// the file keeps everything it held before.
TEST_F(AppInfoSettings, WriteErrorIsReportedAndEndsTheProcess)
{
    // Longer than what the child reports, which goes to a file too.
    const QByteArray before = "; the user's own line " + QByteArray(8000, '.') + "\n[config]\nNumberOfLinesToShow=4\n";
    const struct {
        const char *name;
        int fileMode;   // -1: the settings file is a folder
        // With 0777 the ordinary user may do anything in the folder, so only the file's own mode
        // can stop him. With 0555 he can reach the file but create nothing beside it.
        int folderMode;
        // Root is not held back by permission bits, so these rows mean something only after the
        // child has given up its rights.
        bool asOrdinaryUser;
        bool fileSizeLimit; // as a full disk: no file may grow
    } cases[] = {
        {"file that is a folder", -1, 0700, false, false},
        {"unreadable file", 0000, 0777, true, false},
        {"read-only file", 0444, 0777, true, false},
        {"read-only folder", 0666, 0555, true, false},
        {"full disk", 0600, 0700, false, true},
    };
    const bool ordinaryUser = testenv::CanBecomeUnprivileged();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asOrdinaryUser && !ordinaryUser) {
            std::fprintf(stderr, "skipped %s: no ordinary user to run as\n", c.name);
            continue;
        }
        // The row before may have left a folder where this one needs a file.
        QDir(Folder()).removeRecursively();
        if (c.fileMode < 0) {
            // Makes a folder under the settings file's own name, together with the settings folder
            // above it.
            ASSERT_TRUE(QDir().mkpath(IniPath()));
        } else {
            SetContents(before);
            ASSERT_EQ(::chmod(QFile::encodeName(IniPath()).constData(), mode_t(c.fileMode)), 0);
        }
        // The ordinary user has to pass through the base folder to reach the settings folder.
        ASSERT_EQ(::chmod(QFile::encodeName(FBase.path()).constData(), 0777), 0);
        // Comes after the file is written, since nobody but root can create a file in a folder of
        // mode 0555.
        ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), mode_t(c.folderMode)), 0);
        // Codes 100 and 101 mark a failed preparation, so it cannot pass for the expected 255. The
        // size limit is the length of the old file: saving adds the missing keys, grows past it
        // and fails. The expected output also shows what was read before: 4 where the file could
        // be read, but the default 1 for modes 0000 and -1, so an unreadable file alone does not
        // end the process.
        EXPECT_EXIT(
            {
                if (c.asOrdinaryUser && !testenv::BecomeUnprivileged())
                    std::_Exit(100);
                if (c.fileSizeLimit && !LimitFileSize(before.size()))
                    std::_Exit(101);
                const auto reporter = ReportModalWindows();
                const std::unique_ptr<TAppInfo> info = NewAppInfo();
                std::fprintf(stderr, "lines=%d\n", info->GetNumberOfLinesToShow());
                info->SaveSettings();
                std::fputs("still running\n", stderr);
            },
            ExitedWithCode(255), "lines=" + std::to_string(c.fileMode > 0 ? 4 : 1) +
                                     ".*\\[[^|]*\\|Write error in registry file\\]");
        ::chmod(QFile::encodeName(Folder()).constData(), 0700);
        // The permissions are opened again around these checks, because a parent without root
        // rights could not read a file of mode 0000.
        if (c.fileMode < 0) {
            EXPECT_TRUE(QFileInfo(IniPath()).isDir());
        } else {
            ::chmod(QFile::encodeName(IniPath()).constData(), 0600);
            EXPECT_EQ(Contents(), before);
        }
        // The settings file has to be the only entry: a refused write leaves no temporary file
        // behind, not even a hidden one.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"gantrove.ini"});
    }
}
} // namespace
