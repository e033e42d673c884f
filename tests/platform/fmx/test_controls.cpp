/*
 * Drives the form framework's controls and checks what comes out. Three kinds of test share the
 * code: LayoutFixture compares bounds after a container aligns its children, InputFixture shows a
 * real form and sends it Qt events, and the plain tests build their own forms. Events go to the Qt
 * widget that Presentation() returns, come back through the control's virtual methods, and end as
 * strings in the probes' logs, which the tests compare. The input tests need an active window, so
 * the fixture waits for one before a test body runs.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Whole numbers print without decimals, so 7.0 gives "7", while a fractional edge would show up in
// the text and fail the comparison.
String rectText(const TRectF &r)
{
    return QString("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// The parent is set last, so the control joins the layout with its size, margins and alignment in
// place. A 0 in a size marks the extent that the alignment supplies: a Top child of {0, 20} gets
// its width from the container.
TControl *child(TFmxObject *parent, TAlignLayout align, TSizeF size, Single margin = 0)
{
    auto *c = new TControl(parent);
    c->Size()->SetSize(size);
    c->Margins()->SetRect({margin, margin, margin, margin});
    c->SetAlign(align);
    c->SetParent(parent);
    return c;
}

// A 200 x 100 container with padding 5 and one child of every alignment,
// in an order that mixes the groups.
struct LayoutFixture : ::testing::Test {
    TControl parent{nullptr};
    TControl *top1, *left, *bottom, *client, *top2, *right, *none;

    void SetUp() override
    {
        parent.Size()->SetSize({200, 100});
        parent.Padding()->SetRect({5, 5, 5, 5});
        top1 = child(&parent, TAlignLayout::Top, {0, 20}, 2);
        left = child(&parent, TAlignLayout::Left, {30, 0});
        bottom = child(&parent, TAlignLayout::Bottom, {0, 10});
        client = child(&parent, TAlignLayout::Client, {0, 0}, 1);
        top2 = child(&parent, TAlignLayout::Top, {0, 15});
        right = child(&parent, TAlignLayout::Right, {40, 0});
        none = child(&parent, TAlignLayout::None, {9, 9});
        // An unaligned child keeps its own place: 7,8 plus its 9 x 9 size gives 7,8,16,17, and the
        // padding of 5 is not added.
        none->Position()->SetPoint({7, 8});
    }
};

TEST_F(LayoutFixture, AlignsEachGroupInChildOrderWithinPaddingAndMargins)
{
    // The rows stand in the order space is taken. Padding leaves 5,5,195,95. top1 loses its margin
    // of 2 and spans 7 to 27, ending at 29 with the margin; top2 follows down to 44, and bottom
    // takes 85 to 95. left and right share the height from 44 to 85, and client gets the remaining
    // 35 to 155, less its margin of 1.
    const std::pair<TControl *, const char *> expected[] = {
        {top1, "7,7,193,27"},   {top2, "5,29,195,44"},  {bottom, "5,85,195,95"}, {left, "5,44,35,85"},
        {right, "155,44,195,85"}, {client, "36,45,154,84"}, {none, "7,8,16,17"},
    };
    for (const auto &[control, rect] : expected)
        EXPECT_EQ(rectText(control->BoundsRect()), rect) << rect;
}

TEST_F(LayoutFixture, HiddenChildrenTakeNoSpace)
{
    // Without top1 and its margins, 24 units in all, top2 moves up from 29 to 5 and the client's
    // top from 45 to 21.
    top1->SetVisible(false);
    EXPECT_EQ(rectText(top2->BoundsRect()), "5,5,195,20");
    EXPECT_EQ(rectText(client->BoundsRect()), "36,21,154,84");
}

TEST_F(LayoutFixture, ResizingAnAlignedChildOrTheParentLaysOutAgain)
{
    int clientResizes = 0;
    client->OnResize = [&](TObject *) { ++clientResizes; };
    // top2 now runs from 29 to 54, so the client starts at 55 with its margin.
    top2->SetHeight(25);
    EXPECT_EQ(rectText(client->BoundsRect()), "36,55,154,84");
    // The inner right edge becomes 295, which puts the 40 wide right child at 255 and the client's
    // right edge at 254.
    parent.SetWidth(300);
    EXPECT_EQ(rectText(right->BoundsRect()), "255,54,295,85");
    EXPECT_EQ(rectText(client->BoundsRect()), "36,55,254,84");
    // One for the new height and one for the new width: a layout pass must not report a size that
    // passes through intermediate values.
    EXPECT_EQ(clientResizes, 2);
}

TEST_F(LayoutFixture, BeginUpdateDefersLayoutToEndUpdate)
{
    parent.BeginUpdate();
    top1->SetHeight(40);
    // Still the old place, as the layout is held back. Once the update ends, top1 spans 7 to 47,
    // and its margin puts top2 at 49.
    EXPECT_EQ(rectText(top2->BoundsRect()), "5,29,195,44");
    parent.EndUpdate();
    EXPECT_EQ(rectText(top2->BoundsRect()), "5,49,195,64");
}

TEST_F(LayoutFixture, RemovingAChildLaysOutTheRest)
{
    // The child is deleted directly rather than detached first, so its destruction alone has to
    // take it out of the parent and trigger the layout.
    delete top1;
    EXPECT_EQ(rectText(top2->BoundsRect()), "5,5,195,20");
}

// Records what user input reaches.
class TInputProbe : public TControl {
public:
    // Focus has to be allowed explicitly here, since the key and tab tests depend on the probes
    // taking it.
    explicit TInputProbe(TComponent *owner) : TControl(owner) { SetCanFocus(true); }
    std::vector<String> Log;

    void Click() override
    {
        // Each override logs before it calls the inherited method, so the entry holds the
        // arguments as they arrived, and the inherited call still runs handlers such as OnClick.
        Log.push_back("Click");
        TControl::Click();
    }
    void DblClick() override
    {
        Log.push_back("DblClick");
        TControl::DblClick();
    }
    void KeyDown(Word &key, WideChar &keyChar, TShiftState shift) override
    {
        Log.push_back(Describe("KeyDown", key, keyChar, shift));
        TControl::KeyDown(key, keyChar, shift);
    }
    void KeyUp(Word &key, WideChar &keyChar, TShiftState shift) override
    {
        Log.push_back(Describe("KeyUp", key, keyChar, shift));
        TControl::KeyUp(key, keyChar, shift);
    }
    void MouseDown(TMouseButton button, TShiftState shift, Single x, Single y) override
    {
        Log.push_back(QString("MouseDown %1 %2,%3%4").arg(int(button)).arg(x).arg(y).arg(shift.Contains(ssDouble) ? " double" : ""));
        TControl::MouseDown(button, shift, x, y);
    }
    void MouseUp(TMouseButton button, TShiftState shift, Single x, Single y) override
    {
        Log.push_back(QString("MouseUp %1 %2,%3").arg(int(button)).arg(x).arg(y));
        TControl::MouseUp(button, shift, x, y);
    }

    // Static so that the form's key handler can write entries in the same shape. A zero keyChar,
    // as for Alt or F1, prints as empty quotes. Alt and Shift are the modifiers it reports.
    static String Describe(const char *what, Word key, WideChar keyChar, TShiftState shift)
    {
        return QString("%1 %2 '%3'%4%5").arg(what).arg(key).arg(keyChar ? QString(QChar(keyChar)) : String())
            .arg(shift.Contains(ssAlt) ? " alt" : "").arg(shift.Contains(ssShift) ? " shift" : "");
    }
};

// Popup is replaced without calling the inherited one, so a test can see the requested position
// while no menu opens on screen.
class TRecordingMenu : public TCustomPopupMenu {
public:
    using TCustomPopupMenu::TCustomPopupMenu;
    std::vector<String> Log;
    void Popup(Single x, Single y) override { Log.push_back(QString("Popup %1,%2").arg(x).arg(y)); }
};

// A shown form with two focusable probes and a panel that holds the second.
struct InputFixture : ::testing::Test {
    // The form comes first because the initialisers below pass it as owner; members are
    // initialised in the order they are declared.
    TForm *form = TForm::CreateNew(nullptr);
    TInputProbe *first = new TInputProbe(form);
    TControl *panel = new TControl(form);
    TInputProbe *second = new TInputProbe(form);
    std::vector<String> formLog;

    void SetUp() override
    {
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        first->SetParent(form);
        first->SetBounds(10, 10, 50, 30);
        panel->SetParent(form);
        panel->SetBounds(100, 10, 150, 150);
        second->SetParent(panel);
        second->SetBounds(10, 20, 50, 30);
        // Logs the key before clearing it, so F1 appears in the form's log although the focused
        // control never gets its key-down.
        form->OnKeyDown = [this](TObject *, Word &key, WideChar &keyChar, TShiftState shift) {
            formLog.push_back(TInputProbe::Describe("Form", key, keyChar, shift));
            if (key == vkF1)
                key = 0;
        };
        form->Show();
        // Keyboard focus depends on the window being active. Without this wait the focus and key
        // tests would depend on the window system's timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    }
    void TearDown() override { delete form; }
};

TEST_F(InputFixture, MouseInputReachesTheVirtualOperations)
{
    int clicks = 0;
    first->OnClick = [&](TObject *sender) {
        EXPECT_EQ(sender, first);
        ++clicks;
    };
    QTest::mouseClick(first->Presentation(), Qt::LeftButton, {}, QPoint(5, 6));
    // The point is relative to the probe's widget, so the log has 5,6 and not the form's 15,16.
    // The click comes after the release.
    EXPECT_EQ(first->Log, (std::vector<String>{"MouseDown 0 5,6", "MouseUp 0 5,6", "Click"}));
    EXPECT_EQ(clicks, 1);
    first->Log.clear();
    QTest::mouseDClick(first->Presentation(), Qt::LeftButton, {}, QPoint(5, 6));
    // Counting entries instead of comparing the whole log leaves room for the ordinary press and
    // click that belong to a double click.
    EXPECT_EQ(std::count(first->Log.begin(), first->Log.end(), "DblClick"), 1);
    EXPECT_EQ(std::count(first->Log.begin(), first->Log.end(), "MouseDown 0 5,6 double"), 1);
    EXPECT_TRUE(second->Log.empty());
}

TEST_F(InputFixture, KeysReachTheFormFirstThenTheFocusedControl)
{
    second->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(second->IsFocused());
    QTest::keyClick(second->Presentation(), Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(second->Presentation(), Qt::Key_Space);
    QTest::keyClick(second->Presentation(), Qt::Key_F1); // the form clears it
    // QTest presses Alt as a key of its own, hence the 18 before the 82. The form's handler sees
    // presses, not releases.
    EXPECT_EQ(formLog, (std::vector<String>{"Form 18 '' alt", "Form 82 'r' alt", "Form 32 ' '", "Form 112 ''"}));
    // The release of Alt no longer carries the modifier. F1 leaves just its KeyUp, because the
    // form set the key to 0 on the way down.
    EXPECT_EQ(second->Log, (std::vector<String>{"KeyDown 18 '' alt", "KeyDown 82 'r' alt", "KeyUp 82 'r' alt",
                                                "KeyUp 18 ''", "KeyDown 32 ' '", "KeyUp 32 ' '", "KeyUp 112 ''"}));
    EXPECT_TRUE(first->Log.empty());
}

TEST_F(InputFixture, FocusMovesWithEnterAndExit)
{
    std::vector<String> log;
    first->OnEnter = [&](TObject *) { log.push_back("enter first"); };
    first->OnExit = [&](TObject *) { log.push_back("exit first"); };
    second->OnEnter = [&](TObject *) { log.push_back("enter second"); };
    second->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(second->IsFocused());
    EXPECT_FALSE(first->IsFocused());
    first->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(first->IsFocused());
    // The window's activation focused the first control in the tab chain.
    EXPECT_EQ(log, (std::vector<String>{"exit first", "enter second", "enter first"}));
}

TEST_F(InputFixture, TabFollowsTabOrder)
{
    // second has no order of its own among the form's children; it takes its place in the chain
    // from panel. With panel at 0 and first at 1, Tab from second leads to first.
    first->SetTabOrder(1);
    panel->SetTabOrder(0);
    second->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(second->Presentation(), Qt::Key_Tab);
    EXPECT_TRUE(first->IsFocused());
}

// Controls without a tab order follow those with one, in the order they
// were added; the window starts at the first.
TEST(TControl, ControlsWithoutATabOrderFollowThoseWithOne)
{
    std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
    const auto probe = [&](int tabOrder) {
        auto *p = new TInputProbe(form.get());
        p->SetParent(form.get());
        // The count already includes the new probe, so the tops are 50, 90, 130 and 170 and the
        // probes don't overlap.
        p->SetBounds(10, 10 + 40 * form->ChildrenCount(), 50, 30);
        if (tabOrder >= 0)
            p->SetTabOrder(tabOrder);
        return p;
    };
    EXPECT_EQ(TControl(nullptr).TabOrder(), -1);
    // Made in the order a, c, b, d with orders none, 0, none, 1, which gives the chain c, d, a, b.
    TInputProbe *a = probe(-1), *c = probe(0), *b = probe(-1), *d = probe(1);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    // The activation focuses the first in tab order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c->Presentation(); }));
    std::vector<TControl *> visited;
    for (int i = 0; i < 4; ++i) {
        // The key goes to whichever widget has focus at that moment, since the focus moves on with
        // every round. The fourth Tab wraps around to c.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(d->IsFocused() ? d : a->IsFocused() ? a : b->IsFocused() ? b : c);
    }
    EXPECT_EQ(visited, (std::vector<TControl *>{d, a, b, c}));
}

TEST_F(InputFixture, DisabledContainerDisablesItsChildren)
{
    panel->SetEnabled(false);
    // Enabled is the control's own setting and stays true; AbsoluteEnabled also takes the
    // containers into account, and the widget follows the latter.
    EXPECT_TRUE(second->Enabled());
    EXPECT_FALSE(second->AbsoluteEnabled());
    EXPECT_FALSE(second->Presentation()->isEnabled());
    QTest::mouseClick(second->Presentation(), Qt::LeftButton);
    EXPECT_TRUE(second->Log.empty());
    second->SetFocus();
    EXPECT_FALSE(second->IsFocused());
    panel->SetEnabled(true);
    EXPECT_TRUE(second->AbsoluteEnabled());
    QTest::mouseClick(second->Presentation(), Qt::LeftButton);
    // Exactly one click: the one sent while the panel was disabled must not be delivered late.
    EXPECT_EQ(std::count(second->Log.begin(), second->Log.end(), "Click"), 1);
}

TEST_F(InputFixture, StateIsMirroredIntoTheWidgets)
{
    second->SetHint("a hint");
    // The hint stays off the widget until ShowHint is on, so both properties have to update the
    // tool tip.
    EXPECT_EQ(second->Presentation()->toolTip(), "");
    second->SetShowHint(true);
    EXPECT_EQ(second->Presentation()->toolTip(), "a hint");
    second->Position()->SetX(20.6f);
    // Positions are fractional but widget geometry is whole: 20.6 is rounded to 21, not cut to 20.
    EXPECT_EQ(second->Presentation()->geometry(), QRect(21, 20, 50, 30));
    EXPECT_EQ(second->Presentation()->parentWidget(), panel->Presentation());
    panel->SetVisible(false);
    // Visible is the control's own setting; hiding the panel changes ParentedVisible and the
    // widget on screen.
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(second->ParentedVisible());
    EXPECT_FALSE(second->Presentation()->isVisible());
}

TEST_F(InputFixture, ReparentingMovesTheWidget)
{
    second->SetParent(form);
    EXPECT_EQ(second->Presentation()->parentWidget(), form->Presentation());
    // Qt hides a widget when its parent changes, so the move has to show it again.
    EXPECT_TRUE(second->Presentation()->isVisible());
    // Without a parent the control gives up its widget, though the form still owns the control.
    second->SetParent(nullptr);
    EXPECT_FALSE(second->HasPresentation());
}

TEST_F(InputFixture, PopupMenuOpensOnContextMenuAndForgetsAFreedMenu)
{
    auto *menu = new TRecordingMenu(nullptr);
    first->SetPopupMenu(menu);
    // The event carries a local point, 1,2, and a global one, 31,42. The menu must get the global
    // one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 2), QPoint(31, 42));
    QApplication::sendEvent(first->Presentation(), &event);
    EXPECT_EQ(menu->Log, std::vector<String>{"Popup 31,42"});
    delete menu;
    // The test owns the menu and frees it while the control still refers to it; the control must
    // drop the reference rather than keep a dangling pointer.
    EXPECT_EQ(first->PopupMenu(), nullptr);
}

TEST_F(InputFixture, ExceptionsFromHandlersGoToTheApplication)
{
    std::vector<String> errors;
    Application->OnException = [&](TObject *, const Exception &e) { errors.push_back(e.Message()); };
    // Qt doesn't support exceptions passing through its event loop, so the framework has to catch
    // this one before control returns to Qt.
    first->OnClick = [](TObject *) { throw EConvertError("boom"); };
    QTest::mouseClick(first->Presentation(), Qt::LeftButton);
    // Application outlives the test and the handler refers to a local vector, so it must be taken
    // off before the test ends.
    Application->OnException = nullptr;
    EXPECT_EQ(errors, std::vector<String>{"boom"});
}

TEST(TControl, PresentationIsMadeOnFirstUseWithItsParents)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *outer = new TControl(form);
    outer->SetParent(form);
    auto *inner = new TControl(form);
    inner->SetParent(outer);
    EXPECT_FALSE(form->HasPresentation());
    // Asking the innermost control for its widget makes the whole chain above it: outer's widget,
    // then the form's, two parents up.
    QWidget *widget = inner->Presentation();
    EXPECT_TRUE(form->HasPresentation());
    EXPECT_EQ(widget->parentWidget()->parentWidget(), form->Presentation());
    delete form;
}
} // namespace
