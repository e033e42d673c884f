#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/fmx/edit.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/layouts.h"
#include "platform/fmx/memo.h"
#include "platform/fmx/objects.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Serves events until done() holds; false when it never does.
bool waitUntil(const std::function<bool()> &done)
{
    // Waits in slices of 10 ms for about 5 seconds at most. The condition is asked once more at
    // the end, so one that comes true during the last wait still counts.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QTest::qWait(10);
    return done();
}

struct ShownForm : ::testing::Test {
    std::unique_ptr<TForm> form{TForm::CreateNew(nullptr)};
    std::vector<String> log;

    template <class T>
    T *Add(Single x, Single y)
    {
        // The form owns the control and frees it; the size is left at the control's default.
        auto *control = new T(form.get());
        control->SetParent(form.get());
        control->Position()->SetPoint({x, y});
        return control;
    }
    void Show()
    {
        form->Show();
        // Keys and focus need an active window, so being exposed is not enough here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    }
};

TEST(StandardControls, HaveTheirDefaultSizes)
{
    struct Case {
        const char *name;
        std::function<TControl *(TComponent *)> make;
        TSizeF size;
    } cases[] = {
        {"TButton", [](TComponent *o) { return new TButton(o); }, {80, 22}},
        {"TLabel", [](TComponent *o) { return new TLabel(o); }, {120, 17}},
        {"TCheckBox", [](TComponent *o) { return new TCheckBox(o); }, {120, 19}},
        {"TEdit", [](TComponent *o) { return new TEdit(o); }, {100, 22}},
        {"TMemo", [](TComponent *o) { return new TMemo(o); }, {100, 100}},
        {"TPanel", [](TComponent *o) { return new TPanel(o); }, {120, 100}},
        {"TGroupBox", [](TComponent *o) { return new TGroupBox(o); }, {120, 100}},
        {"TLayout", [](TComponent *o) { return new TLayout(o); }, {50, 50}},
        {"TRectangle", [](TComponent *o) { return new TRectangle(o); }, {50, 50}},
        {"TText", [](TComponent *o) { return new TText(o); }, {50, 50}},
    };
    // Frees the controls made below when the test ends, as their owner.
    TComponent owner(nullptr);
    for (const Case &c : cases) {
        TControl *control = c.make(&owner);
        EXPECT_EQ(control->ClassName(), c.name);
        EXPECT_EQ(control->Size()->Size(), c.size) << c.name;
        EXPECT_EQ(control->Presentation()->size(), QSize(int(c.size.Width), int(c.size.Height))) << c.name;
    }
}

TEST_F(ShownForm, LabelHidesItsAcceleratorAndFocusesItsControl)
{
    auto *label = Add<TLabel>(10, 10);
    auto *edit = Add<TEdit>(100, 10);
    auto *other = Add<TEdit>(100, 40);
    label->SetText("&Path(s) && more:");
    auto *qlabel = qobject_cast<QLabel *>(label->Presentation());
    ASSERT_NE(qlabel, nullptr);
    // Without a control to focus, the accelerator does nothing, so &P shows as P and && as one &.
    // With one, QLabel reads the mnemonic itself and needs the text as written, together with the
    // buddy.
    EXPECT_EQ(qlabel->text(), "Path(s) & more:");
    label->SetFocusControl(edit);
    EXPECT_EQ(qlabel->text(), "&Path(s) && more:");
    EXPECT_EQ(qlabel->buddy(), edit->Presentation());
    Show();
    // The focus starts elsewhere, so that reaching edit can come from Alt+P alone.
    other->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(form->Presentation(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return edit->IsFocused(); }));
    // The label forgets a deleted control, and the widget's buddy goes too, so the accelerator has
    // no dangling target.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(qlabel->buddy(), nullptr);
}

TEST_F(ShownForm, LabelTextChangesReachTheWidgetOncePerFrame)
{
    auto *label = Add<TLabel>(10, 10);
    Show();
    auto *qlabel = qobject_cast<QLabel *>(label->Presentation());
    ASSERT_NE(qlabel, nullptr);
    QTest::qWait(50);
    label->SetText("first");
    EXPECT_EQ(qlabel->text(), "first"); // after a quiet frame at once
    label->SetText("second");
    label->SetText("third");
    EXPECT_EQ(label->Text(), "third");
    EXPECT_EQ(qlabel->text(), "first");
    EXPECT_TRUE(waitUntil([&] { return qlabel->text() == "third"; }));
}

TEST_F(ShownForm, AutoSizedLabelFitsItsText)
{
    auto *label = Add<TLabel>(0, 0);
    label->SetWordWrap(false);
    label->SetAutoSize(true);
    label->SetText("&Include Files:");
    const QFontMetricsF metrics(ToQFont(*label->TextSettings()->Font()));
    // The accelerator's & takes no room, so the text is measured without it; fractions are rounded
    // up so that the last character is not cut off.
    EXPECT_EQ(label->Width(), Single(std::ceil(metrics.horizontalAdvance("Include Files:"))));
    EXPECT_EQ(label->Height(), Single(std::ceil(metrics.height())));
    // Wrapped: the width stays and the height grows with the lines.
    label->SetWordWrap(true);
    label->SetWidth(40);
    label->SetText("a long text that needs several lines");
    EXPECT_EQ(label->Width(), 40);
    EXPECT_GT(label->Height(), 2 * metrics.height());
}

TEST_F(ShownForm, TextSettingsReachTheWidget)
{
    auto *label = Add<TLabel>(0, 0);
    TTextSettings *settings = label->TextSettings();
    settings->SetHorzAlign(TTextAlign::Trailing);
    settings->SetVertAlign(TTextAlign::Leading);
    settings->SetFontColor(claBlue);
    settings->Font()->SetStyle({fsBold, fsUnderline});
    settings->Font()->SetSize(20);
    auto *qlabel = qobject_cast<QLabel *>(label->Presentation());
    EXPECT_EQ(qlabel->alignment(), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(qlabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(qlabel->font().bold());
    EXPECT_TRUE(qlabel->font().underline());
    EXPECT_EQ(qlabel->font().pixelSize(), 20);
    // Nothing above sets this: a label wraps unless told otherwise.
    EXPECT_TRUE(qlabel->wordWrap());
}

TEST_F(ShownForm, TextShowsItsTextAsItIsAndTakesClicks)
{
    auto *text = Add<TText>(0, 0);
    text->SetText("mail&me");
    text->OnClick = [&](TObject *) { log.push_back("click"); };
    Show();
    // A text has no accelerators, so its & stays as written, unlike a label's.
    EXPECT_EQ(qobject_cast<QLabel *>(text->Presentation())->text(), "mail&me");
    QTest::mouseClick(text->Presentation(), Qt::LeftButton);
    EXPECT_EQ(log, std::vector<String>{"click"});
}

TEST_F(ShownForm, ButtonClickRaisesOnClickOnce)
{
    auto *button = Add<TButton>(10, 10);
    button->SetText("&Search");
    button->OnClick = [&](TObject *sender) { log.push_back(sender == button ? "click" : "?"); };
    Show();
    auto *push = qobject_cast<QPushButton *>(button->Presentation());
    EXPECT_EQ(push->text(), "&Search");
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<String>{"click"});
    button->SetFocus();
    QTest::keyClick(push, Qt::Key_Space);
    EXPECT_EQ(log.size(), 2u);
}

// The accelerator clicks while its key is handled, as a mouse click does,
// not at the end of an animation.
TEST_F(ShownForm, AButtonsAcceleratorClicksAtOnce)
{
    auto *button = Add<TButton>(10, 10);
    button->SetText("&Search");
    button->OnClick = [&](TObject *) { log.push_back("click"); };
    Add<TEdit>(10, 40)->SetFocus();
    Show();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(log, std::vector<String>{"click"});
    EXPECT_TRUE(button->IsFocused());
}

// Enter presses the default button, or a button that has the focus; Esc
// presses the cancel button. A form without them leaves both keys alone.
TEST(TButton, EnterAndEscPressTheDefaultAndTheCancelButton)
{
    enum { Edit, Other };
    const struct {
        bool Marked;
        int Focus;
        Qt::Key Key;
        TModalResult Expected;
    } cases[] = {
        {true, Edit, Qt::Key_Return, mrOk},   {true, Edit, Qt::Key_Enter, mrOk}, {true, Edit, Qt::Key_Escape, mrCancel},
        {true, Other, Qt::Key_Return, mrYes}, {true, Other, Qt::Key_Escape, mrCancel},
        {false, Edit, Qt::Key_Return, mrNone}, {false, Edit, Qt::Key_Escape, mrNone},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
        const auto add = [&](auto *control, Single x, TModalResult result) {
            control->SetParent(form.get());
            control->Position()->SetPoint({x, 10});
            if constexpr (requires { control->SetModalResult(result); })
                control->SetModalResult(result);
            return control;
        };
        TControl *focus[] = {add(new TEdit(form.get()), 10, mrNone), add(new TButton(form.get()), 120, mrYes)};
        add(new TButton(form.get()), 210, mrOk)->SetDefault(c.Marked);
        add(new TButton(form.get()), 300, mrCancel)->SetCancel(c.Marked);
        QTimer::singleShot(0, qApp, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
            focus[c.Focus]->SetFocus();
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == focus[c.Focus]->Presentation(); }));
            QTest::keyClick(QApplication::focusWidget(), c.Key);
            if (form->ModalResult() == mrNone)
                form->Presentation()->close();
        });
        EXPECT_EQ(form->ShowModal(), c.Expected) << c.Marked << " " << c.Focus << " " << c.Key;
    }
}

// Presses the named button of whichever form is modal when the timer fires.
void pressInModalForm(const char *name)
{
    // Has to be started before ShowModal, which does not return until the form closes. The timer
    // of 0 ms fires once the modal loop serves events, and by then the form is the active modal
    // one.
    QTimer::singleShot(0, qApp, [name] {
        TCommonCustomForm *modal = TCommonCustomForm::ActiveModalForm();
        ASSERT_NE(modal, nullptr);
        auto *button = dynamic_cast<TButton *>(modal->FindComponent(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button->Presentation(), Qt::LeftButton);
    });
}

TEST_F(ShownForm, ButtonWithModalResultClosesItsModalForm)
{
    auto *yes = Add<TButton>(10, 10);
    yes->SetName("pBtnYes");
    yes->SetModalResult(mrYes);
    auto *plain = Add<TButton>(100, 10);
    plain->SetName("pBtnPlain");
    yes->OnClick = [&](TObject *) { log.push_back("yes clicked"); };
    pressInModalForm("pBtnYes");
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(log, std::vector<String>{"yes clicked"});
    // A button without a modal result leaves the loop running.
    pressInModalForm("pBtnPlain");
    // Ends the loop that the plain button leaves running; mrNone then shows that the click set no
    // result.
    QTimer::singleShot(0, qApp, [&] { form->Presentation()->close(); });
    EXPECT_EQ(form->ShowModal(), mrNone);
}

TEST_F(ShownForm, CheckBoxRaisesOnChangeOnEveryChangeByUserOrCode)
{
    auto *box = Add<TCheckBox>(10, 10);
    box->SetText("Include su&b-folders");
    box->OnChange = [&](TObject *) { log.push_back(QString("change %1").arg(box->IsChecked())); };
    box->OnClick = [&](TObject *) { log.push_back(QString("click %1").arg(box->IsChecked())); };
    Show();
    auto *qbox = qobject_cast<QCheckBox *>(box->Presentation());
    box->SetIsChecked(true);
    box->SetIsChecked(true); // no change, no event
    EXPECT_TRUE(qbox->isChecked());
    QTest::mouseClick(qbox, Qt::LeftButton);
    EXPECT_FALSE(box->IsChecked());
    box->SetIsChecked(true);
    // Setting true gives change 1 and repeating it nothing. The user's click gives change 0 and
    // then click 0, both with the new state already in place; the last setting by code raises a
    // change without a click.
    EXPECT_EQ(log, (std::vector<String>{"change 1", "change 0", "click 0", "change 1"}));
}

TEST_F(ShownForm, EditReportsCodeChangesAndTyping)
{
    auto *edit = Add<TEdit>(10, 10);
    edit->OnChangeTracking = [&](TObject *) { log.push_back("tracking " + edit->Text()); };
    edit->OnChange = [&](TObject *) { log.push_back("change " + edit->Text()); };
    edit->SetText("*.*");
    Show();
    auto *line = qobject_cast<QLineEdit *>(edit->Presentation());
    EXPECT_EQ(line->text(), "*.*");
    edit->SetFocus();
    line->selectAll();
    QTest::keyClicks(line, "ab");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(edit->Text(), "ab");
    // SetText raises both events at once. Typing raises the tracking event per key, first a, as
    // the selection is replaced, then ab; OnChange waits for Return.
    EXPECT_EQ(log, (std::vector<String>{"tracking *.*", "change *.*", "tracking a", "tracking ab", "change ab"}));
    edit->SetReadOnly(true);
    edit->SetMaxLength(5);
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->maxLength(), 5);
}

TEST_F(ShownForm, MemoLinesShowAtOnceAndFollowTyping)
{
    auto *memo = Add<TMemo>(10, 10);
    int changes = 0;
    memo->OnChange = [&](TObject *) { ++changes; };
    memo->Lines()->Add("Path: /tmp/a.txt");
    memo->Lines()->Add("Line #3 Line: x");
    auto *editor = qobject_cast<QPlainTextEdit *>(memo->Presentation());
    EXPECT_EQ(editor->toPlainText(), "Path: /tmp/a.txt\nLine #3 Line: x");
    memo->Lines()->Delete(0);
    EXPECT_EQ(editor->toPlainText(), "Line #3 Line: x");
    memo->Lines()->Clear();
    EXPECT_EQ(editor->toPlainText(), "");
    // Two Add calls, one Delete and one Clear make four; the typing comes later and is not in this
    // count.
    EXPECT_EQ(changes, 4);
    Show();
    memo->SetFocus();
    QTest::keyClicks(editor, "one");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "two");
    // The memo ends lines with CR LF, the last one included, where the editor has a bare line feed
    // between lines.
    EXPECT_EQ(memo->Lines()->Text(), "one\r\ntwo\r\n");
    memo->SetReadOnly(true);
    EXPECT_TRUE(editor->isReadOnly());
}

TEST_F(ShownForm, GroupBoxAndPanelPresentTheirKind)
{
    auto *group = Add<TGroupBox>(0, 0);
    group->SetText("Search");
    auto *panel = Add<TPanel>(0, 0);
    EXPECT_EQ(qobject_cast<QGroupBox *>(group->Presentation())->title(), "Search");
    EXPECT_NE(qobject_cast<QFrame *>(panel->Presentation()), nullptr);
}
} // namespace
