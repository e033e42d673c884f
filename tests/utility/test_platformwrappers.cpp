// The wrappers' 0 / -1 answers over the shell, the message box, the folder
// picker and the clipboard.
#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "platform/fmx/clipboard.h"
#include "platform/fmx/dialogservice.h"
#include "platform/fmx/platformservices.h"
#include "platform/os/shell.h"
#include "support/modal_closer.h"
#include "utility/platformwrappers.h"

namespace {
// Puts a recording function in place of the shell opener, so a test chooses the shell's answer
// through FAnswer and reads back what the wrapper passed on.
class RunShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wrapper is expected to refuse a missing file, so an empty one has to exist for the
        // successful calls.
        QFile(FDir.filePath("help.chm")).open(QIODevice::WriteOnly);
        SetShellOpener([this](const String &target, const String &workingFolder) {
            FTarget = target;
            FWorkingFolder = workingFolder;
            return FAnswer;
        });
    }
    // The installed function captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SetShellOpener({}); }

    QTemporaryDir FDir;
    // Above 32, so the shell reports success unless a test sets another answer.
    int FAnswer = 42;
    // Stays without a value until the opener runs, which tells "never called" from "called with an
    // empty target".
    std::optional<String> FTarget;
    String FWorkingFolder;
};

TEST_F(RunShellExecuteTest, AnswersZeroOnlyAboveThirtyTwo)
{
    const struct {
        int shell;
        int expected;
    } cases[] = {{0, -1}, {2, -1}, {31, -1}, {32, -1}, {33, 0}, {42, 0}};
    for (const auto &c : cases) {
        FAnswer = c.shell;
        EXPECT_EQ(RunShellExecute(TWindowHandle(), "open", FDir.filePath("help.chm"), std::nullopt, std::nullopt,
                                  SW_SHOWNORMAL),
                  c.expected)
            << c.shell;
    }
}

TEST_F(RunShellExecuteTest, FailsForAMissingFile)
{
    EXPECT_EQ(RunShellExecute(TWindowHandle(), "open", FDir.filePath("missing.chm"), std::nullopt, std::nullopt,
                              SW_SHOWNORMAL),
              -1);
    // The opener was never reached, so the -1 comes from the wrapper itself; the shell would have
    // answered 42.
    EXPECT_FALSE(FTarget);
    EXPECT_EQ(RunShellExecute(TWindowHandle(), "open", String(), std::nullopt, std::nullopt, SW_SHOWNORMAL), -1);
}

TEST_F(RunShellExecuteTest, GivesTheFolderAsWorkingFolder)
{
    EXPECT_EQ(RunShellExecute(TWindowHandle(), "open", "help.chm", std::nullopt, FDir.path(), SW_SHOWNORMAL), 0);
    // The relative name reaches the opener joined to the folder.
    EXPECT_EQ(FTarget, FDir.filePath("help.chm"));
    EXPECT_EQ(FWorkingFolder, FDir.path());

    // The call before left a folder in FWorkingFolder, so finding it empty afterwards shows that
    // this call passed an empty one.
    EXPECT_EQ(RunShellExecute(TWindowHandle(), "open", FDir.filePath("help.chm"), String(), String(), SW_SHOWNORMAL),
              0);
    EXPECT_EQ(FWorkingFolder, String());
}

TEST(ShowInfoMessage, AnswersZeroOnceTheBoxIsClosed)
{
    bool shown = false;
    // Has to exist before the message box opens: the call blocks, and the timer fires inside the
    // box's own event loop.
    TModalCloser closer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        // The text is noted here and checked after the call returns, which also proves that a box
        // appeared at all.
        shown = box->text() == "Error to execute open web page: x";
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowInfoMessage("Error to execute open web page: x"), 0);
    EXPECT_TRUE(shown);
}

class SelectFolderTest : public ::testing::Test {
protected:
    // Answers the picker with folder, or cancels it when folder is empty.
    int Select(const String &answer, String &folder)
    {
        TModalCloser closer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            if (answer.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setDirectory(answer);
                // accept() is protected in QFileDialog but public in QDialog; being virtual, the
                // call still runs the file dialog's version.
                static_cast<QDialog *>(dialog)->accept();
            }
        });
        return SelectFolder("Select a folder", FDir.path(), folder);
    }

    QTemporaryDir FDir;
};

TEST_F(SelectFolderTest, AnswersZeroWithTheChosenFolder)
{
    String folder;
    EXPECT_EQ(Select(FDir.path(), folder), 0);
    EXPECT_EQ(folder, FDir.path());
}

TEST_F(SelectFolderTest, AnswersMinusOneAndEmptiesTheFolderWhenCancelled)
{
    // Starts filled, so an empty string afterwards shows that cancelling cleared it.
    String folder = "/previous";
    EXPECT_EQ(Select(String(), folder), -1);
    EXPECT_TRUE(folder.isEmpty());
}

TEST_F(SelectFolderTest, AnswersMinusOneAndKeepsTheFolderWithoutAPicker)
{
    IFMXDialogService *dialogs = nullptr;
    // Keeps the pointer needed to register the service again, and stops the test before anything
    // is removed if there is none.
    ASSERT_TRUE(TPlatformServices::Current().SupportsPlatformService(dialogs));
    TPlatformServices::Current().RemovePlatformService<IFMXDialogService>();
    String folder = "/previous";
    EXPECT_EQ(SelectFolder("Select a folder", FDir.path(), folder), -1);
    // Put back for the tests that follow; the check above does not end the test when it fails, so
    // this line still runs.
    TPlatformServices::Current().AddPlatformService(dialogs);
    // Unlike a cancelled picker, a missing one leaves the caller's folder as it was.
    EXPECT_EQ(folder, "/previous");
}

TEST(CopyTextToClipboard, ReplacesTheClipboardText)
{
    QGuiApplication::clipboard()->setText("before");
    // The empty text comes second, so it has to replace the file names copied before it; the line
    // ends must come back unchanged.
    for (const String &text : {String("a.txt\r\nb.txt\r\n"), String("")}) {
        EXPECT_EQ(CopyTextToClipboard(text), 0);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    }
}

TEST(CopyTextToClipboard, AnswersZeroWithoutAClipboard)
{
    QGuiApplication::clipboard()->setText("before");
    IFMXClipboardService *clipboard = nullptr;
    ASSERT_TRUE(TPlatformServices::Current().SupportsPlatformService(clipboard));
    TPlatformServices::Current().RemovePlatformService<IFMXClipboardService>();
    // The answer is held until the service is registered again, so the checks run with the
    // clipboard restored.
    const int result = CopyTextToClipboard("after");
    TPlatformServices::Current().AddPlatformService(clipboard);
    EXPECT_EQ(result, 0);
    // The answer is 0 although nothing was copied, so callers can't take 0 as proof that the text
    // arrived.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}
} // namespace
