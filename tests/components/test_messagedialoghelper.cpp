// The message windows: their results for every way of closing them, their
// layout and tab chain, the default button's focus and the wrappers' texts.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "components/messagedialoghelper.h"
#include "components/tbwbutton_class.h"
#include "components/tbwimage_class.h"
#include "components/tbwlabel_class.h"
#include "tests/components/dialog_support.h"
#include "tests/components/test_images.h"

using namespace dialogtest;

namespace {
using TShow = std::function<int32(TMessageDialogHelper &)>;

// Name goes into failure traces. Show takes the helper as an argument, so a test can use a fresh
// helper for each window or pass one helper to several windows.
struct TWindowCase {
    const char *Name;
    TShow Show;
};

TTestPictures &TestPictures()
{
    // Built at the first call, not while the namespace constants below are set up: Picture and
    // Uninstall reach it only when their Show runs. The folder and its files then stay until the
    // program ends, which keeps the file names in the list valid.
    static TTestPictures pictures;
    return pictures;
}

TImageList &Pictures()
{
    return TestPictures().List();
}

const TWindowCase OkMessage{"ShowOkMessage", [](TMessageDialogHelper &h) { return h.ShowOkMessage("Demo", "Saved"); }};
const TWindowCase YesNo{"ShowYesNoQuestion",
                        [](TMessageDialogHelper &h) { return h.ShowYesNoQuestion("Demo", "Go on?"); }};
const TWindowCase NoYes{"ShowNoYesQuestion",
                        [](TMessageDialogHelper &h) { return h.ShowNoYesQuestion("Demo", "Go on?"); }};
const TWindowCase Picture{"ShowPictureQuestion", [](TMessageDialogHelper &h) {
                              // Index 1 is the green picture, since the list is filled in the
                              // order red, green, blue.
                              return h.ShowPictureQuestion("Demo", "Go on?", Pictures(), 1);
                          }};
const TWindowCase Uninstall{"AskUninstall",
                            [](TMessageDialogHelper &h) { return h.AskUninstall("Demo", Pictures(), 0); }};

// Shows the window of c and answers it with answer; the helper's result.
int32 ShowAnswered(const TWindowCase &c, std::function<void(TCommonCustomForm &)> answer,
                   TMessageDialogHelper &helper)
{
    // c and helper are captured by reference, so both must live until this call returns. The
    // answer is moved because it is used once.
    return WithModalAnswer(std::move(answer), [&] { return c.Show(helper); });
}

int32 ShowAnswered(const TWindowCase &c, std::function<void(TCommonCustomForm &)> answer)
{
    // A fresh helper starts with its focused flag clear, so windows shown through this overload do
    // not affect each other.
    TMessageDialogHelper helper;
    return ShowAnswered(c, std::move(answer), helper);
}

TEST(MessageDialogs, AnswerWhichButtonClosedTheWindow)
{
    // A null button stands for the close box.
    const struct {
        const TWindowCase &Window;
        const char *Button;
        // In the questions the number is the button's place from the left: YesNo shows Yes then No
        // and gives 0 and 1, NoYes shows No then Yes and gives 0 and 1 for those. The close box
        // counts as No in both. The message window differs: its one button gives 1 and its close
        // box 0.
        int32 Expected;
    } cases[] = {
        {OkMessage, "&Ok", 1},  {OkMessage, nullptr, 0},                          //
        {YesNo, "&Yes", 0},     {YesNo, "&No", 1},       {YesNo, nullptr, 1},     //
        {NoYes, "&Yes", 1},     {NoYes, "&No", 0},       {NoYes, nullptr, 0},     //
        {Picture, "&Yes", 0},   {Picture, "&No", 1},     {Picture, nullptr, 1},   //
        {Uninstall, "&Yes", 0}, {Uninstall, "&No", 1},   {Uninstall, nullptr, 1}, //
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Window.Name << " " << (c.Button ? c.Button : "close box"));
        // The lambda runs while the window is open and must return void, because ASSERT_NE leaves
        // through a bare return. A failed assertion therefore ends the lambda, not the test.
        const int32 result = ShowAnswered(c.Window, [&](TCommonCustomForm &window) {
            if (!c.Button)
                return PressCloseBox(window);
            TbwButton *button = FindByText<TbwButton>(window, c.Button);
            ASSERT_NE(button, nullptr);
            Click(*button);
        });
        EXPECT_EQ(result, c.Expected);
    }
}

// Enter presses the default button, or the button that has the focus; Esc
// closes as the cancel button, or the only one, does.
TEST(MessageDialogs, AnswerEnterAndEsc)
{
    // Return without a Tab gives the No answer, 1 for YesNo and 0 for NoYes. One Tab moves to Yes,
    // so Return then gives 0 and 1. Esc gives the No answer even after a Tab. In the message
    // window Esc gives 1 like its button, while the close box gives 0.
    const struct {
        const TWindowCase &Window;
        // At least one key is needed, since the trace reads the last one.
        std::vector<Qt::Key> Keys;
        int32 Expected;
    } cases[] = {
        {OkMessage, {Qt::Key_Return}, 1},          {OkMessage, {Qt::Key_Escape}, 1},
        {YesNo, {Qt::Key_Return}, 1},              {YesNo, {Qt::Key_Escape}, 1},
        {YesNo, {Qt::Key_Tab, Qt::Key_Return}, 0}, {YesNo, {Qt::Key_Tab, Qt::Key_Escape}, 1},
        {NoYes, {Qt::Key_Enter}, 0},               {NoYes, {Qt::Key_Escape}, 0},
        {NoYes, {Qt::Key_Tab, Qt::Key_Return}, 1}, {Picture, {Qt::Key_Return}, 1},
        {Picture, {Qt::Key_Escape}, 1},            {Uninstall, {Qt::Key_Escape}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Window.Name << " " << c.Keys.size() << " keys, last "
                                          << c.Keys.back());
        const int32 result = ShowAnswered(c.Window, [&](TCommonCustomForm &window) {
            for (Qt::Key key : c.Keys) {
                // Read again before each key, because a Tab moves the focus and the next key must
                // go to the new widget. With no focused widget the key goes to the window itself,
                // as keyClick needs a widget.
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : window.Presentation(), key);
            }
            // Checked while the window still exists: the keys alone must have set a result, so the
            // number below cannot come from some other way of closing.
            EXPECT_NE(window.ModalResult(), mrNone);
        });
        EXPECT_EQ(result, c.Expected);
    }
}

TEST(MessageDialogs, TheOkButtonClosesWithTheYesResult)
{
    ShowAnswered(OkMessage, [](TCommonCustomForm &window) {
        TbwButton *ok = FindByText<TbwButton>(window, "&Ok");
        ASSERT_NE(ok, nullptr);
        // The button carries mrYes although its text is Ok. The same modal result becomes 1 here
        // and for NoYes but 0 for YesNo, so the final number depends on the kind of window as
        // well.
        EXPECT_EQ(ok->ModalResult(), mrYes);
        Click(*ok);
    });
}

// One control as a window shows it; a negative number is not checked, and
// AfterPrevious places a button 7 right of the previous control's right edge.
constexpr Single Unchecked = -1;
// The two markers are not interchangeable: X is compared with AfterPrevious only, Width and Height
// with Unchecked only. An X of -1 would be checked as a real position. The first control cannot
// use AfterPrevious, as there is no control before it.
constexpr Single AfterPrevious = -2;
// Text is compared for labels and buttons, TabOrder and ModalResult for buttons alone. The empty
// texts, zeros and mrNone in the other rows only fill the fields.
struct TControlLayout {
    const char *ClassName;
    Single X, Y, Width, Height;
    const char *Text;
    const char *Name;
    int TabOrder;
    TModalResult ModalResult;
};

// Controls must stand in the order in which ControlsOf returns them, since they are matched by
// index.
struct TWindowLayout {
    const TWindowCase &Window;
    const char *Caption;
    int Width, Height;
    TFmxFormBorderStyle BorderStyle;
    std::vector<TControlLayout> Controls;
};

// Call it from the answer, while the window is open. A failed ASSERT returns only from here, so
// the caller still gets to press the close box.
void ExpectLayout(const TWindowLayout &expected, TCommonCustomForm &window)
{
    EXPECT_EQ(window.Caption(), expected.Caption);
    EXPECT_EQ(window.Width(), expected.Width);
    EXPECT_EQ(window.Height(), expected.Height);
    // The widget's size leaves out the window frame, so the expected width and height are those of
    // the inner area.
    EXPECT_EQ(window.Presentation()->size(), QSize(expected.Width, expected.Height));
    EXPECT_EQ(window.Position(), TFormPosition::ScreenCenter);
    EXPECT_EQ(window.BorderStyle(), expected.BorderStyle);
    EXPECT_EQ(window.Owner(), Application);

    const std::vector<TControl *> controls = ControlsOf(window);
    // Must stop here when the counts differ, because the loop indexes the expected list with the
    // window's count.
    ASSERT_EQ(controls.size(), expected.Controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const TControlLayout &e = expected.Controls[i];
        TControl &c = *controls[i];
        SCOPED_TRACE(::testing::Message() << "control " << i);
        EXPECT_EQ(c.ClassName(), e.ClassName);
        EXPECT_EQ(c.Owner(), &window);
        // The buttons' widths are not fixed by the table, so the place is worked out from the real
        // one: with a Yes button 80 wide at 92, No belongs at 92 + 80 + 7 = 179.
        const Single x = e.X == AfterPrevious
                             ? controls[i - 1]->Position()->X() + controls[i - 1]->Width() + 7
                             : e.X;
        EXPECT_EQ(c.Position()->X(), x);
        EXPECT_EQ(c.Position()->Y(), e.Y);
        if (e.Width != Unchecked) {
            EXPECT_EQ(c.Width(), e.Width);
        }
        if (e.Height != Unchecked) {
            EXPECT_EQ(c.Height(), e.Height);
        }
        EXPECT_EQ(c.Name(), e.Name);
        // The casts choose the checks by the control's real class. An image passes through both
        // without a text check.
        if (auto *label = dynamic_cast<TbwLabel *>(&c)) {
            EXPECT_EQ(label->Text(), e.Text);
        }
        if (auto *button = dynamic_cast<TbwButton *>(&c)) {
            EXPECT_EQ(button->Text(), e.Text);
            EXPECT_EQ(button->TabOrder(), e.TabOrder);
            EXPECT_TRUE(button->TabStop());
            EXPECT_EQ(button->ModalResult(), e.ModalResult);
        }
    }
}

TEST(MessageDialogs, LayOutTheirWindows)
{
    const String uninstallQuestion = "Are you sure you want to completely remove the Demo software and all its "
                                     "components from this operating system?";
    // Kept in a variable because the layout stores only a pointer into these bytes. A temporary
    // would be gone before the loop reads the text.
    const QByteArray uninstall = uninstallQuestion.toUtf8();
    const TWindowLayout layouts[] = {
        {OkMessage,
         "Demo",
         366,
         132,
         TFmxFormBorderStyle::Single,
         {{"TbwLabel", 8, 16, 332, 70, "Saved", "", 0, mrNone},
          {"TbwButton", 132, 60, Unchecked, Unchecked, "&Ok", "pBtnOk", 0, mrYes}}},
        {YesNo,
         "Demo",
         360,
         132,
         TFmxFormBorderStyle::Single,
         {{"TbwLabel", 8, 16, 332, 70, "Go on?", "", 0, mrNone},
          {"TbwButton", 92, 60, Unchecked, Unchecked, "&Yes", "", 1, mrYes},
          {"TbwButton", AfterPrevious, 60, Unchecked, Unchecked, "&No", "pBtnNo", 0, mrNo}}},
        {NoYes,
         "Demo",
         360,
         132,
         TFmxFormBorderStyle::Single,
         {{"TbwLabel", 8, 16, 332, 70, "Go on?", "", 0, mrNone},
          {"TbwButton", 92, 60, Unchecked, Unchecked, "&No", "pBtnNo", 0, mrNo},
          {"TbwButton", AfterPrevious, 60, Unchecked, Unchecked, "&Yes", "", 1, mrYes}}},
        {Picture,
         "Demo",
         450,
         172,
         TFmxFormBorderStyle::Sizeable,
         {{"TbwImage", 18, 16, 89, 81, "", "", 0, mrNone},
          {"TbwLabel", 136, 16, 281, 49, "Go on?", "", 0, mrNone},
          {"TbwButton", 200, 94, Unchecked, Unchecked, "&Yes", "", 1, mrYes},
          {"TbwButton", 229, 94, Unchecked, Unchecked, "&No", "", 0, mrNo}}},
        {Uninstall,
         "Demo uninstaller",
         450,
         172,
         TFmxFormBorderStyle::Sizeable,
         {{"TbwImage", 18, 16, 89, 81, "", "", 0, mrNone},
          {"TbwLabel", 136, 16, 281, 49, uninstall.constData(), "", 0, mrNone},
          {"TbwButton", 200, 94, Unchecked, Unchecked, "&Yes", "", 1, mrYes},
          {"TbwButton", 229, 94, Unchecked, Unchecked, "&No", "", 0, mrNo}}},
    };
    for (const TWindowLayout &layout : layouts) {
        SCOPED_TRACE(layout.Window.Name);
        // The number returned is ignored here; closing by the close box only lets the call return.
        ShowAnswered(layout.Window, [&](TCommonCustomForm &window) {
            ExpectLayout(layout, window);
            PressCloseBox(window);
        });
    }
}

TEST(MessageDialogs, TheMessageLabelWrapsWithinAFixedWindow)
{
    // The piece has 46 characters, so the text has 276 and cannot fit on one line of a label 332
    // wide.
    const String longText = String("A long message that needs more than one line. ").repeated(6);
    TMessageDialogHelper helper;
    WithModalAnswer(
        [&](TCommonCustomForm &window) {
            auto *label = FindByText<TbwLabel>(window, longText);
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->TextSettings()->WordWrap());
            EXPECT_EQ(label->TextSettings()->VertAlign(), TTextAlign::Leading);
            EXPECT_EQ(label->TextSettings()->HorzAlign(), TTextAlign::Leading);
            // With automatic sizing the label could grow with its text; the checks below pin the
            // label, its widget and the window to the sizes used for a short message.
            EXPECT_FALSE(label->AutoSize());
            EXPECT_EQ(label->Width(), 332);
            EXPECT_EQ(label->Height(), 70);
            EXPECT_EQ(label->Presentation()->width(), 332);
            EXPECT_EQ(window.Presentation()->size(), QSize(366, 132));
            Click(*FindByText<TbwButton>(window, "&Ok"));
        },
        [&] { return helper.ShowOkMessage("Demo", longText); });
}

TEST(MessageDialogs, ThePictureQuestionShowsThePictureAtTheImageSize)
{
    ShowAnswered(Picture, [](TCommonCustomForm &window) {
        // The image is the first control of this window, as the layout table also expects. The
        // cast gives null if another control comes first.
        auto *image = dynamic_cast<TbwImage *>(ControlsOf(window).front());
        ASSERT_NE(image, nullptr);
        // The size is that of the image control and the index the one given to
        // ShowPictureQuestion. The expected bitmap comes from the same list, so the two images can
        // be compared pixel by pixel.
        TestPictures().ExpectPicture(*image->Bitmap(), {89, 81}, 1);
        PressCloseBox(window);
    });
}

TEST(MessageDialogs, FocusTheDefaultButtonAtTheFirstActivation)
{
    // Null: the window has no default button and the helper focuses nothing.
    const struct {
        const TWindowCase &Window;
        // The names are those the focus handlers look for. The picture window's buttons have no
        // names in the layout table, which is why nothing is focused there.
        const char *Focused;
    } cases[] = {{OkMessage, "pBtnOk"}, {YesNo, "pBtnNo"}, {NoYes, "pBtnNo"}, {Picture, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Window.Name);
        // Declared outside the answer so that its flag can still be read after the window has
        // closed.
        TMessageDialogHelper helper;
        ShowAnswered(
            c.Window,
            [&](TCommonCustomForm &window) {
                if (c.Focused) {
                    ASSERT_NE(window.Focused(), nullptr);
                    EXPECT_EQ(window.Focused()->Name(), c.Focused);
                    // The form's own record of the focus and the toolkit's must agree; keys go to
                    // the latter.
                    EXPECT_EQ(QApplication::focusWidget(), window.Focused()->Presentation());
                }
                PressCloseBox(window);
            },
            helper);
        EXPECT_EQ(helper.DefaultButtonFocused(), c.Focused != nullptr);
    }
}

TEST(MessageDialogs, TabMovesFromNoToYesAndBack)
{
    // The texts of the buttons in the tab chain, starting at the focused one.
    const struct {
        const TWindowCase &Window;
        // The first entry is where the focus is put, each later one is reached by one more Tab.
        // Ending with the first text again shows that the chain wraps; with one button, Tab comes
        // back to it.
        std::vector<String> Chain;
    } cases[] = {{OkMessage, {"&Ok", "&Ok"}},
                 {YesNo, {"&No", "&Yes", "&No"}},
                 {NoYes, {"&No", "&Yes", "&No"}},
                 {Picture, {"&No", "&Yes", "&No"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Window.Name);
        ShowAnswered(c.Window, [&](TCommonCustomForm &window) {
            // Set by hand so that each case starts at a known button, also in the picture window,
            // where the helper focuses nothing.
            FindByText<TbwButton>(window, c.Chain.front())->SetFocus();
            for (size_t i = 0; i < c.Chain.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // The order follows the tab orders, not the places: in YesNo the No button stands
                // on the right but has tab order 0.
                EXPECT_EQ(QApplication::focusWidget(), FindByText<TbwButton>(window, c.Chain[i])->Presentation())
                    << "stop " << i;
            }
            PressCloseBox(window);
        });
    }
}

// A window of two buttons, the default one second in the tab chain.
struct FocusHandlers : ::testing::Test {
    // Must be declared before the buttons, since their initialisers use it as owner. The form
    // frees the buttons, so the plain pointers below must not be deleted.
    std::unique_ptr<TForm> Window{TForm::CreateNew(Application)};
    TbwButton *Other = new TbwButton(Window.get());
    TbwButton *Default = new TbwButton(Window.get());
    TMessageDialogHelper Helper;

    void SetUp() override
    {
        Other->SetParent(Window.get());
        Default->SetParent(Window.get());
        Default->Position()->SetX(100);
        Default->SetTabOrder(1);
        Window->Show();
        // Waits before the focus is set, because the toolkit reports a focus widget only in the
        // active window.
        WaitActive(*Window);
        // Starting away from Default means that a later focus there must come from the handler
        // under test.
        Other->SetFocus();
    }
};

TEST_F(FocusHandlers, FocusTheNamedButtonOnce)
{
    const struct {
        const char *Name;
        void (TMessageDialogHelper::*Handler)(TObject *);
    } cases[] = {{"pBtnOk", &TMessageDialogHelper::FocusOkButton}, {"pBtnNo", &TMessageDialogHelper::FocusNoButton}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new helper for each case: the flag set by the first handler would stop the second from
        // moving the focus.
        TMessageDialogHelper helper;
        Default->SetName(c.Name);
        Other->SetFocus();
        (helper.*c.Handler)(Window.get());
        EXPECT_TRUE(Default->IsFocused());
        EXPECT_EQ(QApplication::focusWidget(), Default->Presentation());
        EXPECT_TRUE(helper.DefaultButtonFocused());

        // The flag is set now, so a second call has to leave the focus on Other although the named
        // button is still there.
        Other->SetFocus();
        (helper.*c.Handler)(Window.get());
        EXPECT_TRUE(Other->IsFocused());
    }
}

TEST_F(FocusHandlers, DoNothingWithoutWindowOrButton)
{
    // The button has the name FocusNoButton looks for, so only the null window can stop that call.
    // FocusOkButton gets a real window but finds no pBtnOk in it. Neither may set the flag.
    Default->SetName("pBtnNo");
    Helper.FocusNoButton(nullptr);
    Helper.FocusOkButton(Window.get());
    EXPECT_TRUE(Other->IsFocused());
    EXPECT_FALSE(Helper.DefaultButtonFocused());
}

TEST(MessageDialogs, ASecondWindowOfTheSameHelperKeepsItsFocus)
{
    TMessageDialogHelper helper;
    // The first window sets the flag, and the helper keeps it after the window is gone.
    ShowAnswered(YesNo, PressCloseBox, helper);
    ASSERT_TRUE(helper.DefaultButtonFocused());
    ShowAnswered(
        YesNo,
        [](TCommonCustomForm &window) {
            TbwButton *yes = FindByText<TbwButton>(window, "&Yes");
            yes->SetFocus();
            // Another activation leaves the focus where the user put it.
            window.OnActivate(&window);
            EXPECT_TRUE(yes->IsFocused());
            PressCloseBox(window);
        },
        helper);
}

TEST(MessageDialogs, WordTheErrorMessages)
{
    // An empty path is put in as it is, which leaves two spaces in the text. All these wrappers
    // show a window with an Ok button and return its 1.
    const struct {
        std::function<int32(TMessageDialogHelper &)> Show;
        const char *Text;
    } cases[] = {
        {[](auto &h) { return h.ShowShellExecuteError("Demo", "open", "x.chm"); }, "Shellexecute error open x.chm"},
        {[](auto &h) { return h.ShowFileNotFound("Demo", "D:\\a.txt"); }, "The file D:\\a.txt not exists"},
        {[](auto &h) { return h.ShowFileNotFound("Demo", ""); }, "The file  not exists"},
        {[](auto &h) { return h.ShowDirectoryNotFound("Demo", "/tmp/gone"); }, "The directory /tmp/gone not exists"},
        {[](auto &h) { return h.ShowDirectoryNotCreated("Demo", "/ro/Gantrove"); },
         "The directory /ro/Gantrove could not be created"},
        {[](auto &h) { return h.ShowDirectoryOpenError("Demo", "/root"); }, "Error opening directory: /root"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        TMessageDialogHelper helper;
        const int32 result = WithModalAnswer(
            [&](TCommonCustomForm &window) {
                EXPECT_EQ(window.Caption(), "Demo");
                ASSERT_NE(FindByText<TbwLabel>(window, c.Text), nullptr);
                Click(*FindByText<TbwButton>(window, "&Ok"));
            },
            [&] { return c.Show(helper); });
        EXPECT_EQ(result, 1);
    }
}

TEST(MessageDialogs, ShowAnAmpersandInTheMessageAsItStands)
{
    TMessageDialogHelper helper;
    WithModalAnswer(
        [&](TCommonCustomForm &window) {
            // The path goes in with one ampersand, stands in the label's Text with two, and shows
            // as one again in the widget. A single one in Text would be read as a shortcut mark,
            // so the search here needs the doubled form.
            auto *label = FindByText<TbwLabel>(window, "The file /tmp/R&&D/a.txt not exists");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(qobject_cast<QLabel *>(label->Presentation())->text(), "The file /tmp/R&D/a.txt not exists");
            Click(*FindByText<TbwButton>(window, "&Ok"));
        },
        [&] { return helper.ShowFileNotFound("Demo", "/tmp/R&D/a.txt"); });
}

TEST(MessageDialogs, DestroyTheirWindowsWhenTheyReturn)
{
    // The windows are owned by Application, so one that was left behind would raise this count by
    // one.
    const int before = Application->ComponentCount();
    for (const TWindowCase *c : {&OkMessage, &YesNo, &NoYes, &Picture, &Uninstall}) {
        ShowAnswered(*c, PressCloseBox);
        EXPECT_EQ(Application->ComponentCount(), before) << c->Name;
    }
}

TEST(MessageDialogHelper, NoOpsAnswerZero)
{
    std::unique_ptr<TMessageDialogHelper> helper = NewMessageDialogHelper();
    EXPECT_FALSE(helper->DefaultButtonFocused());
    EXPECT_EQ(helper->TextNoOp("x"), 0);
    // Release frees nothing: the helper answers a second Release and another query, and the
    // unique_ptr still deletes it.
    EXPECT_EQ(helper->Release(), 0);
    EXPECT_EQ(helper->Release(), 0);
    EXPECT_FALSE(helper->DefaultButtonFocused());
}
} // namespace
