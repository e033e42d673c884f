// The platform's services: the registry, the clipboard, the message box and
// the folder dialog. Modal windows are answered by a timer.
#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/fmx/clipboard.h"
#include "platform/fmx/dialogservice.h"
#include "platform/fmx/folderpicker.h"
#include "platform/fmx/platformservices.h"
#include "platform/rtl/exceptions.h"
#include "support/modal_closer.h"

namespace {
// Takes a service away for the length of a test and puts it back.
template <class Service> class TServiceWithdrawn {
public:
    // The query fills FService before the removal. In the reverse order the pointer would be null
    // and the destructor would have nothing to put back.
    TServiceWithdrawn()
    {
        EXPECT_TRUE(TPlatformServices::Current().SupportsPlatformService(FService));
        TPlatformServices::Current().RemovePlatformService<Service>();
    }
    // Runs on an early return from a failed ASSERT as well, so later tests find the service
    // registered again.
    ~TServiceWithdrawn() { TPlatformServices::Current().AddPlatformService(FService); }

private:
    // Points to the registered service and does not own it; it is held just long enough to
    // register it again.
    Service *FService = nullptr;
};

TEST(TPlatformServices, OffersTheClipboardAndTheDialogs)
{
    IFMXClipboardService *clipboard = nullptr;
    IFMXDialogService *dialogs = nullptr;
    EXPECT_TRUE(TPlatformServices::Current().SupportsPlatformService(clipboard));
    EXPECT_TRUE(TPlatformServices::Current().SupportsPlatformService(dialogs));
    EXPECT_EQ(clipboard, &QtClipboardService());
    EXPECT_EQ(dialogs, &QtDialogService());
    {
        // The inner block ends the withdrawal, so the check after it sees the service restored.
        TServiceWithdrawn<IFMXClipboardService> withdrawn;
        EXPECT_FALSE(TPlatformServices::Current().SupportsPlatformService(clipboard));
        // The pointer held the service from the query above; a failed query has to reset it to
        // null, not leave the old value.
        EXPECT_EQ(clipboard, nullptr);
        EXPECT_TRUE(TPlatformServices::Current().SupportsPlatformService<IFMXDialogService>());
    }
    EXPECT_TRUE(TPlatformServices::Current().SupportsPlatformService<IFMXClipboardService>());
}

TEST(ClipboardService, ReplacesTheClipboardText)
{
    QGuiApplication::clipboard()->setText("before");
    // The null string comes second, when the clipboard holds the first text, so it must really
    // clear the clipboard. The line breaks of the first text must come back as "\r\n".
    for (const String &text : {String("one\r\ntwo\r\n"), String(), String::fromUtf16(u"\u00e9\u20ac")}) {
        QtClipboardService().SetClipboard(TValue::From(text));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    }
}

TEST(TDialogServiceSync, ShowsTheMessageUntilItIsClosed)
{
    String shown;
    String caption;
    // Must exist before ShowMessage is called, because that call blocks until somebody closes the
    // box. A failed ASSERT in here leaves only the lambda, not the test.
    TModalCloser closer([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        caption = box->windowTitle();
        // Ends the modal loop and lets ShowMessage return; text and title are read first, while
        // the box is still open.
        box->button(QMessageBox::Ok)->click();
    });
    TDialogServiceSync::ShowMessage("Write error in registry file");
    EXPECT_EQ(shown, "Write error in registry file");
    EXPECT_EQ(caption, QGuiApplication::applicationDisplayName());
}

TEST(TDialogServiceSync, RaisesWithoutADialogService)
{
    TServiceWithdrawn<IFMXDialogService> withdrawn;
    EXPECT_THROW(TDialogServiceSync::ShowMessage("x"), Exception);
}

class FolderDialog : public ::testing::Test {
protected:
    // Creates the folder that the tests pick, since the dialog is to be given one that exists.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(FDir.filePath("chosen"))); }

    // Shows the picker and answers it: choose a folder, or cancel when
    // choice is empty.
    bool Pick(const String &choice, String &directory)
    {
        // Set up before SelectDirectory, which does not return while the dialog is open.
        TModalCloser closer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            // Caption and start folder are recorded before the answer, as setDirectory below
            // changes what directory() returns.
            FCaption = dialog->windowTitle();
            FStart = dialog->directory().absolutePath();
            if (choice.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setDirectory(choice);
                // QFileDialog declares accept() protected while it is public in QDialog, hence the
                // cast. The call is virtual and still runs QFileDialog's version.
                static_cast<QDialog *>(dialog)->accept();
            }
        });
        return SelectDirectory("Select a folder", FDir.path(), directory);
    }

    QTemporaryDir FDir;
    String FCaption;
    String FStart;
};

TEST_F(FolderDialog, AnswersTheChosenFolder)
{
    String directory = "before";
    EXPECT_TRUE(Pick(FDir.filePath("chosen"), directory));
    EXPECT_EQ(directory, FDir.filePath("chosen"));
    EXPECT_EQ(FCaption, "Select a folder");
    EXPECT_EQ(FStart, FDir.path());
}

TEST_F(FolderDialog, EmptiesTheResultWhenCancelled)
{
    // A value set beforehand shows that cancelling empties the result and does not merely leave it
    // alone.
    String directory = "before";
    EXPECT_FALSE(Pick(String(), directory));
    EXPECT_TRUE(directory.isEmpty());
}

TEST_F(FolderDialog, LeavesTheResultWithoutADialogService)
{
    // With no service no dialog appears, so no closer is needed. Unlike a cancelled dialog, this
    // case keeps the caller's value.
    TServiceWithdrawn<IFMXDialogService> withdrawn;
    String directory = "before";
    EXPECT_FALSE(SelectDirectory("Select a folder", FDir.path(), directory));
    EXPECT_EQ(directory, "before");
}
} // namespace
