// The contact record's shell calls and failure messages, and the About
// window: its ten controls, its links and its results.
#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "components/aboutbox.h"
#include "components/tbwbutton_class.h"
#include "components/tbwimage_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwtext_class.h"
#include "platform/os/shell.h"
#include "tests/components/dialog_support.h"
#include "tests/components/test_images.h"

using namespace dialogtest;

namespace {
// Written out here instead of being taken from TAuthorInfo, so that a change of its values is
// noticed; AuthorInfoValues compares the two.
const String WebPage = "https://gantrove.example.org";
const String MakerEMail = "contact@gantrove.example.org";

// Puts in a shell that records what it is asked to open and answers Answer;
// a failure message box is answered and its text recorded.
struct ShellSeam : ::testing::Test {
    // The shell's answer follows the ShellExecute rule: above 32 is success, 32 and below is an
    // error.
    int Answer = 42;
    std::vector<String> Opened;
    std::vector<String> Messages;

    void SetUp() override
    {
        // The lambda holds this and writes into the fixture, so it must not stay in place after
        // the test; TearDown replaces it.
        SetShellOpener([this](const String &target, const String &) {
            Opened.push_back(target);
            // The closer has to be waiting before the answer is returned: the caller then opens
            // its message box, which blocks until someone presses Ok.
            if (Answer <= 32)
                AnswerNextMessageBox();
            return Answer;
        });
    }
    void TearDown() override { SetShellOpener({}); }

    void AnswerNextMessageBox()
    {
        // Held in a member because it must outlive this call and still be there when the box
        // opens. The next failure replaces it.
        FMessageCloser = std::make_unique<TModalCloser>([this](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            Messages.push_back(box->text());
            // Ends the box's modal loop, and the call that showed the message goes on.
            box->button(QMessageBox::Ok)->click();
        });
    }

private:
    std::unique_ptr<TModalCloser> FMessageCloser;
};

using AuthorInfo = ShellSeam;

TEST_F(AuthorInfo, OpensTheWebPageAndTheMailLink)
{
    TAuthorInfo info(nullptr);
    EXPECT_EQ(info.OpenWebPage(), 0);
    EXPECT_EQ(info.OpenMail(), 0);
    EXPECT_EQ(Opened, (std::vector<String>{WebPage, "mailto:" + MakerEMail}));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(AuthorInfo, ReportsAShellFailureInAMessage)
{
    // The rows meet at the limit: 32 still fails, 33 is the first success.
    const struct {
        int Shell;
        bool Fails;
    } cases[] = {{2, true}, {31, true}, {32, true}, {33, false}, {42, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Shell);
        Answer = c.Shell;
        // Emptied for each row, since the fixture lives through the whole table. Opened keeps
        // growing and is not checked here.
        Messages.clear();
        TAuthorInfo info(nullptr);
        // The result is 0 even when the shell fails; the message is the only sign of the failure.
        EXPECT_EQ(info.OpenWebPage(), 0);
        EXPECT_EQ(info.OpenMail(), 0);
        // The mail message names the bare address, without the "mailto:" that the shell was given.
        const std::vector<String> expected = {"Error to execute open web page: " + WebPage,
                                              "Error to execute open E-Mail: " + MakerEMail};
        EXPECT_EQ(Messages, c.Fails ? expected : std::vector<String>{});
    }
}

TEST(AuthorInfoValues, AreTheProjectsPlaceholders)
{
    TAuthorInfo info(nullptr);
    const String texts[] = {info.GetAuthorName(), info.GetMakerEMail(), info.GetAuthorEMail(), info.GetWebPage(),
                            info.GetPhone(),      info.GetSocialPage(), info.GetSocialHandle()};
    for (const String &text : texts)
        EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(info.GetWebPage(), WebPage);
    EXPECT_EQ(info.GetMakerEMail(), MakerEMail);
    // Release can be called twice and leaves the values readable.
    EXPECT_EQ(info.Release(), 0);
    EXPECT_EQ(info.Release(), 0);
    EXPECT_EQ(info.GetWebPage(), WebPage);

    const std::unique_ptr<TAuthorInfo> clone = info.Clone();
    EXPECT_EQ(clone->GetAuthorName(), info.GetAuthorName());
    EXPECT_EQ(clone->GetSocialHandle(), info.GetSocialHandle());
}

// Built on ShellSeam, so the links of the window reach the recording shell. Pictures and Owner are
// members and therefore outlive the boxes that the tests hold as local variables.
struct AboutBox : ShellSeam {
    TTestPictures Pictures;
    TComponent Owner{nullptr};

    // The last argument picks the picture from the list; ExpectPicture is given the same 2.
    std::unique_ptr<TAboutBox> NewBox(const String &version = "1.0")
    {
        return std::make_unique<TAboutBox>(&Owner, "Gantrove", version, Pictures.List(), 2);
    }

    // Shows box and hands its window to look, then presses "&Close".
    TModalResult ShowAndClose(TAboutBox &box, std::function<void(TCommonCustomForm &)> look)
    {
        // ShowModal blocks, so look and the click run from inside its modal loop. The click ends
        // the loop, and the result of ShowModal is returned. After a fatal failure in look the
        // button is left alone and WithModalAnswer uses the close box, so the test does not hang.
        return WithModalAnswer(
            [&](TCommonCustomForm &window) {
                look(window);
                if (!::testing::Test::HasFatalFailure())
                    Click(*FindByText<TbwButton>(window, "&Close"));
            },
            [&] { return box.ShowModal(); });
    }
};

TEST_F(AboutBox, ShowsItsTenControls)
{
    // A negative number is not checked.
    const struct {
        // The rows stand in the order in which the controls are added to the window. Captions
        // start at 122 and their values at 220, and the lines from "Programmed by:" on are 18
        // apart: 92, 110, 128.
        const char *ClassName;
        Single X, Y, Width, Height;
        String Text;
    } expected[] = {
        {"TbwImage", 7, 31, 105, 105, ""},
        {"TbwLabel", 122, 28, 240, -1, "Gantrove"},
        {"TbwLabel", 122, 46, -1, -1, "version 1.0"},
        {"TbwLabel", 122, 92, -1, -1, "Programmed by:"},
        {"TbwLabel", 220, 92, -1, -1, TAuthorInfo(nullptr).GetAuthorName()},
        {"TbwLabel", 122, 110, -1, -1, "E-Mail:"},
        {"TbwText", 220, 110, -1, -1, MakerEMail},
        {"TbwLabel", 122, 128, 62, -1, "Web Page:"},
        {"TbwText", 220, 128, -1, -1, WebPage},
        {"TbwButton", 154, 175, 75, -1, "&Close"},
    };
    const std::unique_ptr<TAboutBox> box = NewBox();
    ShowAndClose(*box, [&](TCommonCustomForm &window) {
        EXPECT_EQ(window.Caption(), "About me");
        EXPECT_EQ(window.Position(), TFormPosition::ScreenCenter);
        EXPECT_EQ(window.Width(), 400);
        EXPECT_EQ(window.Height(), 250);
        EXPECT_EQ(window.BorderStyle(), TFmxFormBorderStyle::Sizeable);
        EXPECT_EQ(window.Owner(), &Owner);
        const std::vector<TControl *> controls = ControlsOf(window);
        // Must be fatal: the loop uses the index of a control for expected too, and would read
        // past its end if there were more controls than rows.
        ASSERT_EQ(controls.size(), std::size(expected));
        for (size_t i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "control " << i);
            const auto &e = expected[i];
            TControl &c = *controls[i];
            EXPECT_EQ(c.ClassName(), e.ClassName);
            // The controls belong to the window, while the window itself belongs to the owner
            // passed to the box.
            EXPECT_EQ(c.Owner(), &window);
            EXPECT_EQ(c.Name(), "");
            EXPECT_EQ(c.Position()->Point(), (TPointF{e.X, e.Y}));
            if (e.Width >= 0) {
                EXPECT_EQ(c.Width(), e.Width);
            }
            if (e.Height >= 0) {
                EXPECT_EQ(c.Height(), e.Height);
            }
            // Only controls of this base class have their text compared; for others the Text of
            // the row is not looked at.
            if (auto *text = dynamic_cast<TPresentedTextControl *>(&c)) {
                EXPECT_EQ(text->Text(), e.Text);
            }
        }
    });
}

TEST_F(AboutBox, ShapesItsTextsAndShowsThePicture)
{
    const std::unique_ptr<TAboutBox> box = NewBox();
    ShowAndClose(*box, [&](TCommonCustomForm &window) {
        // The picture is the first control added, as in the table of ShowsItsTenControls.
        auto *picture = dynamic_cast<TbwImage *>(ControlsOf(window).front());
        ASSERT_NE(picture, nullptr);
        Pictures.ExpectPicture(*picture->Bitmap(), {105, 105}, 2);

        auto *title = FindByText<TbwLabel>(window, "Gantrove");
        ASSERT_NE(title, nullptr);
        // The title keeps its fixed width of 240 and wraps, so a long product name takes more
        // lines instead of more width. The labels below do the opposite.
        EXPECT_FALSE(title->AutoSize());
        EXPECT_TRUE(title->TextSettings()->WordWrap());
        // "Web Page:" is not in this list; the table above checks it for a fixed width of 62.
        for (const char *text : {"version 1.0", "Programmed by:", "E-Mail:"}) {
            auto *label = FindByText<TbwLabel>(window, text);
            ASSERT_NE(label, nullptr) << text;
            EXPECT_TRUE(label->AutoSize()) << text;
            EXPECT_FALSE(label->TextSettings()->WordWrap()) << text;
        }
        // This result is what closes the window and what ShowModal returns.
        EXPECT_EQ(FindByText<TbwButton>(window, "&Close")->ModalResult(), mrOk);

        for (const String &text : {MakerEMail, WebPage}) {
            auto *link = FindByText<TbwText>(window, text);
            ASSERT_NE(link, nullptr);
            SCOPED_TRACE(text.toStdString());
            const TTextSettings &settings = *link->TextSettings();
            EXPECT_TRUE(link->AutoSize());
            // The bytes are alpha, red, green and blue: FF, 00, 00, FF is opaque blue.
            EXPECT_EQ(settings.FontColor(), TAlphaColor(0xFF0000FF));
            EXPECT_EQ(settings.HorzAlign(), TTextAlign::Leading);
            EXPECT_FALSE(settings.WordWrap());
            EXPECT_TRUE(settings.Font()->Style().Contains(fsUnderline));
        }
    });
}

TEST_F(AboutBox, ShowsAnEmptyVersionAsVersionAlone)
{
    // The label is not dropped for an empty version; it keeps the word and the space after it.
    const std::unique_ptr<TAboutBox> box = NewBox("");
    ShowAndClose(*box, [](TCommonCustomForm &window) { EXPECT_NE(FindByText<TbwLabel>(window, "version "), nullptr); });
}

TEST_F(AboutBox, LinksOpenWithTheShellAndNothingElseDoes)
{
    const std::unique_ptr<TAboutBox> box = NewBox();
    ShowAndClose(*box, [&](TCommonCustomForm &window) {
        // Leaves the image and the six labels to be clicked. The button is left out because it
        // would close the window.
        for (TControl *control : ControlsOf(window))
            if (!dynamic_cast<TbwText *>(control) && !dynamic_cast<TbwButton *>(control))
                Click(*control);
        // The window is 400 by 250, so this point is bare ground near the lower right corner.
        QTest::mouseClick(window.Presentation(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 240));
        EXPECT_TRUE(Opened.empty());

        Click(*FindByText<TbwText>(window, MakerEMail));
        EXPECT_EQ(Opened, (std::vector<String>{"mailto:" + MakerEMail}));
        Click(*FindByText<TbwText>(window, WebPage));
        // Opened still holds the mail link, so this also shows that each click opens one target.
        EXPECT_EQ(Opened, (std::vector<String>{"mailto:" + MakerEMail, WebPage}));
    });
}

TEST_F(AboutBox, AFailedLinkReportsAndTheWindowStaysOpen)
{
    // The value is 31, within the error range, so the shell seam gets a closer ready for the
    // message box.
    Answer = SE_ERR_NOASSOC;
    const std::unique_ptr<TAboutBox> box = NewBox();
    ShowAndClose(*box, [&](TCommonCustomForm &window) {
        // Returns only after the message box has been answered, so Messages is already filled on
        // the next line.
        Click(*FindByText<TbwText>(window, WebPage));
        EXPECT_EQ(Messages, (std::vector<String>{"Error to execute open web page: " + WebPage}));
        // With the message gone, the About window is the active modal window again: the failure
        // did not end its loop.
        EXPECT_EQ(TCommonCustomForm::ActiveModalForm(), &window);
        EXPECT_TRUE(window.Presentation()->isVisible());
    });
}

TEST_F(AboutBox, AnswersOneAfterCloseAndCanShowAgain)
{
    const std::unique_ptr<TAboutBox> box = NewBox();
    TCommonCustomForm *first = nullptr;
    // 1 is the value of mrOk, the result of the "&Close" button.
    EXPECT_EQ(ShowAndClose(*box, [&](TCommonCustomForm &window) { first = &window; }), 1);
    ASSERT_NE(first, nullptr);
    // Closing only hides the window. It still exists, which is why the pointer may be used here
    // and the box can be shown again.
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(ShowAndClose(*box,
                           [&](TCommonCustomForm &window) {
                               EXPECT_EQ(&window, first);
                               // A second showing that built the controls again would give 20.
                               EXPECT_EQ(ControlsOf(window).size(), 10u);
                               EXPECT_NE(FindByText<TbwLabel>(window, "version 1.0"), nullptr);
                           }),
              1);
    EXPECT_EQ(box->Release(), 0);
    EXPECT_EQ(box->Release(), 0);
}

TEST_F(AboutBox, AnswersNoneAfterTheCloseBox)
{
    const std::unique_ptr<TAboutBox> box = NewBox();
    // The close box sets no button result, so the caller can tell it from "&Close".
    EXPECT_EQ(WithModalAnswer(PressCloseBox, [&] { return box->ShowModal(); }), mrNone);
}

// The only button is the default and the cancel button.
TEST_F(AboutBox, EnterAndEscCloseItAsCloseDoes)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const std::unique_ptr<TAboutBox> box = NewBox();
        EXPECT_EQ(WithModalAnswer(
                      [&](TCommonCustomForm &window) {
                          // The key goes where real input would go, to the control with the focus,
                          // or to the window itself if none has it.
                          QWidget *focus = QApplication::focusWidget();
                          QTest::keyClick(focus ? focus : window.Presentation(), key);
                      },
                      [&] { return box->ShowModal(); }),
                  mrOk)
            << key;
    }
}

TEST_F(AboutBox, ItsWindowBelongsToTheOwnerUntilTheBoxGoes)
{
    std::unique_ptr<TAboutBox> box = NewBox();
    // The window is made along with the box, hidden, and not first by ShowModal.
    ASSERT_EQ(Owner.ComponentCount(), 1);
    auto *window = dynamic_cast<TForm *>(Owner.Components(0));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Focused(), nullptr);

    // The clone makes a window of its own under the same owner.
    std::unique_ptr<TAboutBox> clone = box->Clone();
    EXPECT_EQ(Owner.ComponentCount(), 2);
    // Takes the first box's window out of the owner. The clone must still work afterwards, so it
    // may share nothing with the box it came from.
    box.reset();
    EXPECT_EQ(Owner.ComponentCount(), 1);
    EXPECT_EQ(ShowAndClose(*clone,
                           [&](TCommonCustomForm &shown) {
                               // With the first window gone, the clone's has moved up to index 0.
                               EXPECT_EQ(&shown, Owner.Components(0));
                               EXPECT_NE(FindByText<TbwLabel>(shown, "Gantrove"), nullptr);
                               EXPECT_NE(FindByText<TbwLabel>(shown, "version 1.0"), nullptr);
                           }),
              1);
    clone.reset();
    EXPECT_EQ(Owner.ComponentCount(), 0);
}
TEST_F(AboutBox, OutlivesAnOwnerThatFreesTheWindowFirst)
{
    // An owner of the test's own, since the fixture's Owner cannot be freed before the box.
    auto owner = std::make_unique<TComponent>(nullptr);
    TAboutBox box(owner.get(), "Gantrove", "1.0", Pictures.List(), 2);
    ASSERT_EQ(owner->ComponentCount(), 1);
    // Frees the window with its owner while the box lives on. The box has to notice this, or its
    // destructor at the end of the test would free the window a second time.
    owner.reset();
    // Without a window there is nothing to show and the call returns at once. No closer is waiting
    // here, so a window that did open would block the test.
    EXPECT_EQ(box.ShowModal(), mrNone);
    EXPECT_EQ(box.Release(), 0);
}
} // namespace
