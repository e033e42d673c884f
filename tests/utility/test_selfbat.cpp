// The self-removal routine, run by a probe program copied into a temporary
// folder: the batch is written beside the copy, and the copy finds the batch
// interpreter beside itself only when the test puts it there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/filename.h"

namespace {
// ExitCode is -1 after a crash, so such a run matches neither the 3 nor the 0 that the tests
// expect.
struct TProbeRun {
    int ExitCode = -1;
    QString Output;
};

class RemoveFilesAndSelfTest : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal, so the test body does not start without both folders and the
    // copied probe.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Bin()));
        ASSERT_TRUE(QDir().mkpath(Data()));
        ASSERT_TRUE(Install(SELFBAT_PROBE));
    }

    QString Bin() const { return FDir.filePath("bin"); }
    QString Data() const { return FDir.filePath("data"); }
    QString Batch() const { return Bin() + "/selfbat.bat"; }

    // QFile::copy does not overwrite, so installing the same program twice in one test returns
    // false.
    bool Install(const QString &program) const
    {
        const QString copy = Bin() + '/' + QFileInfo(program).fileName();
        return QFile::copy(program, copy) &&
               QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // "<D>" in the entries stands for the data folder.
    TProbeRun Run(const QString &form, QStringList entries) const
    {
        // The list is taken by value, so the replacement leaves the caller's entries as they were.
        entries.replaceInStrings("<D>", Data());
        QProcess probe;
        // The probe's error output goes to the test's own, which keeps Output to standard output
        // alone.
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(Bin() + "/selfbat_probe", QStringList{form} + entries);
        // This has to be EXPECT: a fatal ASSERT needs a void function, and Run returns a value.
        EXPECT_TRUE(probe.waitForFinished(60000));
        return {probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1,
                QString::fromUtf8(probe.readAllStandardOutput())};
    }

    QTemporaryDir FDir;
};

struct TBatchCase {
    const char *Name;
    const char *Form;
    QStringList Entries;
    QStringList Lines; // between the wait and the batch's own deletion
};

TEST_F(RemoveFilesAndSelfTest, WritesTheBatchLinesAndGoesOnWhenItCannotStart)
{
    // An "f:" entry names a file and a "d:" entry a folder. File lines come before folder lines
    // whatever the entry order, and an empty "d:" adds nothing, while an empty "f:" still gives
    // its two lines.
    const TBatchCase cases[] = {
        {"both lists empty", "lists", {}, {}},
        {"empty entries", "lists", {"f:", "d:"}, {"del /f /q \"\"", "if exist \"\" goto wait"}},
        {"one name", "name", {"f:<D>/single"}, {"del /f /q \"<D>/single\"", "if exist \"<D>/single\" goto wait"}},
        {"two files",
         "files",
         {"f:<D>/one.txt", "f:<D>/caf\u00e9 two.txt"},
         {"del /f /q \"<D>/one.txt\"", "del /f /q \"<D>/caf\u00e9 two.txt\"", "if exist \"<D>/one.txt\" goto wait",
          "if exist \"<D>/caf\u00e9 two.txt\" goto wait"}},
        {"folders with their parents",
         "lists",
         {"d:<D>/Data/Old", "d:", "f:<D>/a", "d:<D>/x"},
         {"del /f /q \"<D>/a\"", "if exist \"<D>/a\" goto wait", "cd \"<D>/Data\"", "rmdir /s /q \"<D>/Data/Old\"",
          "cd \"<D>\"", "rmdir /s /q \"<D>/x\""}},
    };
    for (const TBatchCase &c : cases) {
        // Without this, a run that writes no batch could pass on the one left by the previous
        // case.
        QFile::remove(Batch());
        const TProbeRun run = Run(c.Form, c.Entries);
        // Exit code 3 with a printed result shows that control came back to the probe; -1 is the
        // answer when the batch was written but not started.
        EXPECT_EQ(run.ExitCode, 3) << c.Name;
        EXPECT_EQ(run.Output, "returned -1\n") << c.Name;

        QStringList lines = QStringList{"@echo off", ":wait", "ping 127.0.0.1 -n 2 -w 500 > NUL"} + c.Lines;
        lines.replaceInStrings("<D>", Data());
        // The batch deletes itself last, after the work on the listed entries.
        lines << "del /f /q \"" + Batch() + '"';
        QFile batch(Batch());
        ASSERT_TRUE(batch.open(QIODevice::ReadOnly)) << c.Name;
        EXPECT_EQ(batch.readAll(), (lines.join("\r\n") + "\r\n").toLatin1()) << c.Name;
    }
}

TEST_F(RemoveFilesAndSelfTest, WritesNothingForAPathNoBatchLineCanHold)
{
    for (const QString &path : {QString::fromUtf16(u"<D>/\u65e5\u672c"), QString("<D>/a\"b"), QString("<D>/a\r\nb"),
                                QString("<D>/a<NUL>b")}) {
        const TProbeRun run = Run("name", {"f:" + path});
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_EQ(run.Output, "returned 0\n");
        EXPECT_FALSE(QFileInfo::exists(Batch()));
    }
}

// The batch is written into a new file: whatever the name stood for before
// (a link, a second name of another file) keeps its content, and a name taken
// by anything but a regular file is refused.
TEST_F(RemoveFilesAndSelfTest, WritesTheBatchIntoANewFileOnly)
{
    const QString target = Data() + "/target";
    const auto contentsOf = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QByteArray batch = FileNameToBytes(Batch());
    const QByteArray other = FileNameToBytes(target);
    const struct {
        const char *name;
        std::function<bool()> take; // takes the batch's name
        const char *output;
        QByteArray targetAfter;
    } cases[] = {
        {"link to a file", [&] { return ::symlink(other.constData(), batch.constData()) == 0; }, "raised\n", "precious"},
        {"dangling link", [&] { return ::unlink(other.constData()) == 0 && ::symlink(other.constData(), batch.constData()) == 0; }, "raised\n", "<missing>"},
        {"folder", [&] { return ::mkdir(batch.constData(), 0700) == 0; }, "raised\n", "precious"},
        {"FIFO", [&] { return ::mkfifo(batch.constData(), 0600) == 0; }, "raised\n", "precious"},
        {"second name of a file", [&] { return ::link(other.constData(), batch.constData()) == 0; }, "returned -1\n", "precious"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write("precious") == 8);
        file.close();
        ASSERT_TRUE(c.take());
        struct stat before {};
        ASSERT_EQ(::lstat(batch.constData(), &before), 0);
        const TProbeRun run = Run("name", {"f:<D>/x"});
        EXPECT_EQ(run.ExitCode, 3);
        EXPECT_EQ(run.Output, c.output);
        EXPECT_EQ(contentsOf(target), c.targetAfter);
        struct stat after {};
        ASSERT_EQ(::lstat(batch.constData(), &after), 0);
        if (c.output == std::string("raised\n")) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the name's entry was replaced";
        } else {
            EXPECT_NE(after.st_ino, before.st_ino);
            EXPECT_TRUE(contentsOf(Batch()).startsWith("@echo off\r\n"));
        }
        ASSERT_TRUE(::unlink(batch.constData()) == 0 || ::rmdir(batch.constData()) == 0);
    }
}

TEST_F(RemoveFilesAndSelfTest, RemovesFilesFoldersTheProgramAndTheBatchAfterTheExit)
{
    ASSERT_TRUE(Install(GANTROVE_CMD));
    // "kept/y" is not passed to the probe; it shows that unlisted files survive.
    for (const char *name : {"a.txt", "b c.txt", "tree/sub/x", "kept/y"}) {
        QDir().mkpath(QFileInfo(Data() + '/' + name).path());
        QFile(Data() + '/' + name).open(QIODevice::WriteOnly);
    }
    const QString probe = Bin() + "/selfbat_probe";

    // Exit code 0 and no output mean that the probe did not get as far as printing a returned
    // value.
    const TProbeRun run = Run("lists", {"f:<D>/a.txt", "f:<D>/b c.txt", "f:" + probe, "d:<D>/tree"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "");

    const QStringList gone = {Data() + "/a.txt", Data() + "/b c.txt", probe, Data() + "/tree", Batch()};
    const auto anyLeft = [&] {
        return std::any_of(gone.begin(), gone.end(), [](const QString &path) { return QFileInfo::exists(path); });
    };
    // The batch works on after the probe has ended, so the test polls for up to 30 seconds instead
    // of checking once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (anyLeft() && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(50);
    // Checking again path by path names whatever is still there when the time runs out.
    for (const QString &path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Data() + "/kept/y"));
}
} // namespace
