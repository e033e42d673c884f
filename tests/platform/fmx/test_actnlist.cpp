/*
 * Checks how actions drive the controls linked to them. An action passes its text, enabled and
 * visible state and picture index to its control, and a click on the control runs the action's
 * OnExecute. The fixture shows a form with a plain control and logs what ran, so tests can tell
 * the action from the control's own handler. Later tests cover buttons with pictures, freeing one
 * side of a link, and a form read from text, where values stored on a control win over the
 * action's.
 */
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include "platform/fmx/actnlist.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/stdctrls.h"
#include "tests/platform/fmx/fmx_test.h"
#include "tests/platform/fmx/picture_list.h"

namespace {
// A shown form with one plain control linked to an action.
struct ActionFixture : ::testing::Test {
    // The form is declared first because the others take it as owner; deleting it in TearDown
    // frees whichever of them a test has not freed already.
    TForm *form = TForm::CreateNew(nullptr);
    TActionList *list = new TActionList(form);
    TAction *action = new TAction(form);
    TControl *control = new TControl(form);
    std::vector<String> log;

    void SetUp() override
    {
        action->SetActionList(list);
        action->OnExecute = [this](TObject *sender) {
            EXPECT_EQ(sender, action);
            log.push_back("execute");
        };
        control->SetParent(form);
        control->SetBounds(10, 10, 60, 30);
        form->Show();
        // Clicks are sent straight to the control's widget, so an exposed window is enough and no
        // focus is needed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    void click() { QTest::mouseClick(control->Presentation(), Qt::LeftButton, {}, QPoint(5, 5)); }
};

TEST_F(ActionFixture, AClickExecutesTheLinkedAction)
{
    control->SetAction(action);
    click();
    EXPECT_EQ(log, std::vector<String>{"execute"});
}

TEST_F(ActionFixture, OnClickTakesThePlaceOfTheAction)
{
    control->SetAction(action);
    control->OnClick = [this](TObject *sender) {
        EXPECT_EQ(sender, control);
        log.push_back("click");
    };
    click();
    EXPECT_EQ(log, std::vector<String>{"click"});
}

TEST_F(ActionFixture, ADisabledActionDisablesItsControlAndDoesNotRun)
{
    control->SetAction(action);
    action->SetEnabled(false);
    EXPECT_FALSE(control->Enabled());
    EXPECT_FALSE(control->Presentation()->isEnabled());
    click();
    // The click is stopped by the disabled control, so Execute is called directly to show that the
    // action refuses by itself.
    EXPECT_FALSE(action->Execute());
    EXPECT_TRUE(log.empty());
    action->SetEnabled(true);
    EXPECT_TRUE(control->Enabled());
    click();
    EXPECT_EQ(log, std::vector<String>{"execute"});
}

TEST_F(ActionFixture, LinkingTakesTheActionsState)
{
    action->SetEnabled(false);
    action->SetVisible(false);
    control->SetAction(action);
    EXPECT_FALSE(control->Enabled());
    EXPECT_FALSE(control->Visible());
}

// A value set on the control itself stays until the action comes to it.
TEST_F(ActionFixture, AControlFollowsOnlyWhileItShowsTheActionsValue)
{
    control->SetAction(action);
    // The control now differs from the action, which is still enabled, and passing on Visible must
    // not reset that. The later SetEnabled(false) brings both to the same value, so the following
    // true reaches the control again.
    control->SetEnabled(false);
    action->SetVisible(false);
    EXPECT_FALSE(control->Visible());
    EXPECT_FALSE(control->Enabled());
    action->SetEnabled(false);
    action->SetEnabled(true);
    EXPECT_TRUE(control->Enabled());
}

TEST_F(ActionFixture, FreeingEitherSideUnlinks)
{
    control->SetAction(action);
    delete action;
    EXPECT_EQ(control->Action(), nullptr);
    // With the action gone the click has nothing to run and the log stays empty.
    click();
    auto *second = new TAction(form);
    control->SetAction(second);
    delete control;
    // Freeing the control must also end the link on the action's side, or this change would reach
    // freed memory.
    second->SetEnabled(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionFixture, AButtonShowsTheActionsTextAndExecutesItWhenClicked)
{
    action->SetText("&Search");
    auto *button = new TButton(form);
    button->SetParent(form);
    button->SetAction(action);
    auto *push = qobject_cast<QPushButton *>(button->Presentation());
    EXPECT_EQ(button->Text(), "&Search");
    EXPECT_EQ(push->text(), "&Search");
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<String>{"execute"});
    action->SetText("S&top");
    action->SetEnabled(false);
    EXPECT_EQ(push->text(), "S&top");
    EXPECT_FALSE(push->isEnabled());
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(log.size(), 1u);
}

// Without Images of its own a button shows the picture of its action's list.
TEST_F(ActionFixture, AButtonShowsTheActionsPicture)
{
    TPictureList listPictures(form, {Qt::red, Qt::blue});
    TPictureList ownPictures(form, {Qt::green, Qt::yellow});
    list->SetImages(listPictures.List());
    action->SetImageIndex(1);
    auto *button = new TButton(form);
    button->SetParent(form);
    button->SetAction(action);
    auto *push = qobject_cast<QPushButton *>(button->Presentation());
    // The index comes from the action and the picture from its list: 1 is blue, 0 is red.
    EXPECT_EQ(button->ImageIndex(), 1);
    EXPECT_EQ(TPictureList::ColourOf(push->icon()), QColor(Qt::blue));
    action->SetImageIndex(0);
    EXPECT_EQ(TPictureList::ColourOf(push->icon()), QColor(Qt::red));
    // The button's own list takes over while the index stays the action's 0, hence green. Freeing
    // that list brings back the action's red.
    button->SetImages(ownPictures.List());
    EXPECT_EQ(TPictureList::ColourOf(push->icon()), QColor(Qt::green));
    delete ownPictures.List();
    EXPECT_EQ(button->Images(), nullptr);
    EXPECT_EQ(TPictureList::ColourOf(push->icon()), QColor(Qt::red));
    // TPictureList only points to the image list, which the form owns, so deleting it here does
    // not free it twice. With neither list left the icon is empty.
    delete listPictures.List();
    EXPECT_EQ(list->Images(), nullptr);
    EXPECT_FALSE(TPictureList::ColourOf(push->icon()).isValid());
}

TEST(TActionList, KeepsItsActionsUntilEitherIsFreed)
{
    TComponent owner(nullptr);
    auto *list = new TActionList(&owner);
    auto *first = new TAction(&owner);
    auto *second = new TAction(&owner);
    first->SetActionList(list);
    second->SetActionList(list);
    ASSERT_EQ(list->ActionCount(), 2);
    EXPECT_EQ(list->Actions(1), second);
    // Two actions make 0 and 1 the valid indexes.
    EXPECT_THROW(list->Actions(2), EComponentError);
    delete first;
    EXPECT_EQ(list->ActionCount(), 1);
    delete list;
    EXPECT_EQ(second->ActionList(), nullptr);
}

TEST(TAction, ExecuteNeedsAHandler)
{
    TAction action(nullptr);
    EXPECT_FALSE(action.Execute());
    int runs = 0;
    action.OnExecute = [&](TObject *) { ++runs; };
    EXPECT_TRUE(action.Execute());
    EXPECT_EQ(runs, 1);
}

class TActionForm : public TForm {
    FMX_CLASS(TActionForm)

public:
    using TForm::TForm;
    TActionList *pActionList = nullptr;
    TAction *actionHidden = nullptr;
    TControl *pShown = nullptr;
    TControl *pHidden = nullptr;
    int Executed = 0;
    void actionHiddenExecute(TObject *) { ++Executed; }
};
// Ties the names used in the resource text to the members, so the reader can set the pointers and
// resolve OnExecute. Both spellings must match.
FMX_REGISTER_CLASS(TActionForm, TForm, [](TPublisher<TActionForm> &p) {
    p.Field("pActionList", &TActionForm::pActionList);
    p.Field("actionHidden", &TActionForm::actionHidden);
    p.Field("pShown", &TActionForm::pShown);
    p.Field("pHidden", &TActionForm::pHidden);
    p.Method("actionHiddenExecute", &TActionForm::actionHiddenExecute);
});

// A resource nests actions in their list; a value it stores on a control
// stays although the linked action says otherwise.
TEST(TAction, ResourceValuesOfTheControlStay)
{
    TActionForm form(nullptr);
    ReadComponentText(form, R"(object ActionForm: TActionForm
  object pActionList: TActionList
    object actionHidden: TAction
      Text = 'Co&ntinue'
      Enabled = False
      OnExecute = actionHiddenExecute
    end
  end
  object pShown: TControl
    Action = actionHidden
  end
  object pHidden: TControl
    Action = actionHidden
    Visible = False
  end
end
)",
                      "actions.fmx");
    ASSERT_EQ(form.pActionList->ActionCount(), 1);
    EXPECT_EQ(form.actionHidden->ActionList(), form.pActionList);
    EXPECT_EQ(form.actionHidden->Text(), "Co&ntinue");
    // Neither control stores Enabled, so both take False from the action. Only pHidden stores
    // Visible, so it stays hidden while pShown follows the action, which is visible.
    EXPECT_FALSE(form.pShown->Enabled());
    EXPECT_TRUE(form.pShown->Visible());
    EXPECT_FALSE(form.pHidden->Visible());
    EXPECT_FALSE(form.pHidden->Enabled());
    form.actionHidden->SetEnabled(true);
    form.pShown->Click();
    EXPECT_EQ(form.Executed, 1);
}
} // namespace
