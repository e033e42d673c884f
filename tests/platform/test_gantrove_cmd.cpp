// The batch interpreter, run as its own process on batches written here.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives each test its own temporary folder, which QTemporaryDir deletes with its contents when the
// fixture goes. The helpers take names relative to that folder.
class GantroveCmd : public ::testing::Test {
protected:
    QString Path(const QString &name) const { return FDir.filePath(name); }

    void Touch(const QString &name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }

    // QFileInfo::exists follows a link, so a link whose target is gone would count as missing. The
    // isSymLink half makes the link itself count.
    bool Exists(const QString &name) const { return QFileInfo::exists(Path(name)) || QFileInfo(Path(name)).isSymLink(); }

    // Writes the Windows-1252 lines with CR LF and runs the interpreter on them
    // in the temporary folder; answers the exit code.
    int Run(const QByteArrayList &lines)
    {
        // The batch lies beside the files it works on, which lets a test delete it under the name
        // test.bat. WriteOnly truncates, so a later Run in the same test starts from an empty
        // file.
        QFile batch(Path("test.bat"));
        EXPECT_TRUE(batch.open(QIODevice::WriteOnly));
        for (const QByteArray &line : lines)
            batch.write(line + "\r\n");
        // Closing flushes Qt's buffer. Without it the other process could read an empty or cut
        // batch.
        batch.close();

        QProcess cmd;
        cmd.setWorkingDirectory(FDir.path());
        cmd.start(GANTROVE_CMD, {"/c", batch.fileName()});
        EXPECT_TRUE(cmd.waitForFinished(30000));
        FErrors = QString::fromUtf8(cmd.readAllStandardError());
        // A crash answers -1, which cannot be taken for the 0 or 1 the tests expect.
        return cmd.exitStatus() == QProcess::NormalExit ? cmd.exitCode() : -1;
    }

    // Writes UTF-8, which equals Windows-1252 only for ASCII, so a path with other characters has
    // to be spelled out by hand.
    QByteArray Quoted(const QString &name) const { return '"' + Path(name).toUtf8() + '"'; }

    QTemporaryDir FDir;
    QString FErrors;
};

TEST_F(GantroveCmd, RunsTheRemovalBatchAndDeletesItself)
{
    Touch("plain");
    Touch("with space");
    Touch("caf\u00e9");
    ASSERT_TRUE(QDir().mkpath(Path("parent/old/sub")));
    Touch("parent/old/sub/deep");
    Touch("parent/kept");

    // The caf\xe9 path is built by hand because Quoted would write the two bytes C3 A9. Each "if
    // exist" jumps back to :wait only while its file is still there, so a del without effect would
    // loop until the 30 second limit. The last line deletes the batch that is running.
    const QByteArrayList lines = {
        "@echo off",
        ":wait",
        "ping 127.0.0.1 -n 2 -w 500 > NUL",
        "del /f /q " + Quoted("plain"),
        "del /f /q " + Quoted("with space"),
        "del /f /q \"" + FDir.path().toUtf8() + "/caf\xe9\"",
        "if exist " + Quoted("plain") + " goto wait",
        "if exist " + Quoted("with space") + " goto wait",
        "cd " + Quoted("parent"),
        "rmdir /s /q " + Quoted("parent/old"),
        "del /f /q " + Quoted("test.bat"),
    };
    EXPECT_EQ(Run(lines), 0) << FErrors.toStdString();
    // The exit code alone is not enough: a refused root folder also ends with 0 but leaves a
    // message.
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.toStdString();
    for (const char *gone : {"plain", "with space", "caf\u00e9", "parent/old", "test.bat"})
        EXPECT_FALSE(Exists(QString::fromUtf8(gone))) << gone;
    EXPECT_TRUE(Exists("parent/kept"));
}

TEST_F(GantroveCmd, FollowsLabelsConditionsAndTheCurrentFolder)
{
    Touch("x");
    Touch("kept");
    ASSERT_TRUE(QDir().mkpath(Path("dir")));
    Touch("dir/relative");
    Touch("last");

    // On the first pass x exists, so control goes to :removex, deletes x and returns to :top. On
    // the second pass x is gone and "goto END" finds ":end" despite the case, which jumps over the
    // del of kept. "goto :top" shows that the colon is optional.
    const QByteArrayList lines = {
        "@echo off",
        ":top",
        "if exist " + Quoted("x") + " goto removex",
        "goto END",
        ":removex",
        "del /f /q " + Quoted("x"),
        "goto :top",
        "del /f /q " + Quoted("kept"),
        ":end",
        "cd " + Quoted("dir"),
        "DEL /F /Q relative",
        "del /q /f " + Quoted("last"),
    };
    EXPECT_EQ(Run(lines), 0) << FErrors.toStdString();
    EXPECT_FALSE(Exists("x"));
    EXPECT_TRUE(Exists("kept"));
    // Goes only if del resolves a bare name against the folder that cd has set.
    EXPECT_FALSE(Exists("dir/relative"));
    EXPECT_FALSE(Exists("last"));
}

TEST_F(GantroveCmd, TakesPathsLiterallyAndNeverRemovesTheRoot)
{
    // These names hold characters that a command interpreter may treat as redirection or a
    // variable. 1.txt is the bait for the pattern "*.txt".
    Touch("a>b");
    Touch("1.txt");
    Touch("%PATH%");
    ASSERT_TRUE(QDir().mkpath(Path("folder")));
    Touch("folder/inside");
    QTemporaryDir outside;
    QFile(outside.filePath("precious")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir().mkpath(Path("tree")));
    // The recursive removal of tree has to take this link without following it, or precious would
    // be lost.
    ASSERT_TRUE(QFile::link(outside.path(), Path("tree/link")));

    // Removing a link removes the link only, so a broken guard cannot harm.
    ASSERT_TRUE(QFile::link("/", Path("root")));

    const QByteArrayList lines = {
        "rmdir /s /q " + Quoted("root"),
        "del /f /q " + Quoted("a>b"),
        "del /f /q " + Quoted("*.txt"),
        "del /f /q " + Quoted("%PATH%"),
        "del /f /q " + Quoted("folder"),
        "rmdir /s /q " + Quoted("tree"),
    };
    // The refused root, the pattern that names no file and the del of a folder all leave the exit
    // code at 0, and the lines after them still run.
    EXPECT_EQ(Run(lines), 0) << FErrors.toStdString();
    EXPECT_TRUE(Exists("root"));
    EXPECT_TRUE(FErrors.contains("root folder")) << FErrors.toStdString();
    EXPECT_FALSE(Exists("a>b"));
    EXPECT_TRUE(Exists("1.txt"));
    EXPECT_FALSE(Exists("%PATH%"));
    EXPECT_TRUE(Exists("folder/inside"));
    EXPECT_FALSE(Exists("tree"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("precious")));
}

// A link to a folder loses the link only, whether the path ends in a
// separator or not; a path that ends in "." or ".." names no folder to remove.
// The links point into a sandbox of the test's own, so that through "..", too,
// a failure can reach nothing else.
TEST_F(GantroveCmd, ALinkToAFolderLosesTheLinkOnly)
{
    QTemporaryDir sandbox;
    const QString outside = sandbox.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile(outside + "/precious").open(QIODevice::WriteOnly);
    Touch("kept");
    const QStringList links = {"plain", "slash", "slashes", "no-tree", "dot", "dotdot"};
    for (const QString &link : links)
        ASSERT_TRUE(QFile::link(outside, Path(link)));
    ASSERT_TRUE(QDir().mkpath(Path("folder/sub")));
    Touch("folder/sub/inside");

    const QByteArrayList lines = {
        "rmdir /s /q " + Quoted("plain"),   "rmdir /s /q " + Quoted("slash/"),
        "rmdir /s /q " + Quoted("slashes//"), "rmdir /q " + Quoted("no-tree/"),
        "rmdir /s /q " + Quoted("dot/."),   "rmdir /s /q " + Quoted("dotdot/.."),
        "rmdir /s /q " + Quoted("folder/"),
    };
    EXPECT_EQ(Run(lines), 0) << FErrors.toStdString();
    for (const char *gone : {"plain", "slash", "slashes", "no-tree", "folder"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("dot") && Exists("dotdot") && Exists("kept"));
    EXPECT_EQ(FErrors.count("no folder"), 2) << FErrors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious"));
}

// A NUL byte would cut the path short and name another file.
TEST_F(GantroveCmd, StopsAtALineHoldingANulByte)
{
    Touch("a");
    Touch("after");
    const QByteArray nul(1, '\0');
    EXPECT_EQ(Run({"@echo off", "del /f /q \"" + Path("a").toUtf8() + nul + "b\"", "del /f /q " + Quoted("after")}), 1);
    EXPECT_TRUE(FErrors.contains("line 2")) << FErrors.toStdString();
    EXPECT_TRUE(Exists("a"));
    EXPECT_TRUE(Exists("after"));
}

TEST_F(GantroveCmd, StopsAtALineItDoesNotKnow)
{
    Touch("a");
    Touch("b");
    // Each entry is a near miss of an accepted form, such as a second path, a count that is no
    // number or a label that does not exist.
    const QByteArrayList unknown = {
        "copy " + Quoted("a") + " " + Quoted("b"),
        "echo hello",
        "del /f /q",
        "del /f /q " + Quoted("a") + " " + Quoted("b"),
        "goto nowhere",
        "ping 10.0.0.1 -n 2 > NUL",
        "ping 127.0.0.1 -n 2",
        "ping 127.0.0.1 -n two > NUL",
        "if not exist " + Quoted("a") + " goto end",
        "if exist " + Quoted("a"),
        "cd",
        "rmdir /s /q " + Quoted("a") + " " + Quoted("b"),
        "\"del\" /f /q " + Quoted("a"),
    };
    for (const QByteArray &line : unknown) {
        Touch("after");
        EXPECT_EQ(Run({"@echo off", line, "del /f /q " + Quoted("after"), ":end"}), 1) << line.toStdString();
        EXPECT_TRUE(FErrors.contains("line 2")) << FErrors.toStdString();
        EXPECT_TRUE(Exists("after")) << line.toStdString();
        EXPECT_TRUE(Exists("a") && Exists("b")) << line.toStdString();
    }
}

TEST_F(GantroveCmd, RefusesAMissingBatchOrAWrongCall)
{
    // Run is of no use here, since it writes a batch first and passes /c itself.
    QProcess cmd;
    cmd.start(GANTROVE_CMD, {"/c", Path("missing.bat")});
    ASSERT_TRUE(cmd.waitForFinished(30000));
    EXPECT_EQ(cmd.exitCode(), 1);

    cmd.start(GANTROVE_CMD, {Path("missing.bat")});
    ASSERT_TRUE(cmd.waitForFinished(30000));
    EXPECT_EQ(cmd.exitCode(), 1);
}
} // namespace
