#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/menus.h"
#include "tests/platform/fmx/fmx_test.h"
#include "tests/platform/fmx/picture_list.h"

namespace {
// The owner frees the item and the parent is the menu or item it appears in; the two differ in the
// fixtures, where the form owns the items at every depth.
TMenuItem *item(TComponent *owner, TFmxObject *parent, const String &text)
{
    auto *result = new TMenuItem(owner);
    result->SetText(text);
    result->SetParent(parent);
    return result;
}

// Acts once on the next pop-up menu that opens, from a timer, so that a
// test can answer a menu that would otherwise wait for a user.
class TPopupCloser {
public:
    // Polls every 10 ms, starting at once. The closer has to live until the menu has opened, since
    // the timer goes with it.
    explicit TPopupCloser(std::function<void(QMenu *)> action) : FAction(std::move(action))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                // Stopped before the action, because the action may serve events, as a simulated
                // click does, and a further tick would then act on the same menu a second time.
                FTimer.stop();
                FAction(menu);
            }
        });
        FTimer.start();
    }

private:
    std::function<void(QMenu *)> FAction;
    QTimer FTimer;
};

void clickAction(QMenu *menu, QAction *action)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// A shown form with a main menu App > Exit, - , Check and an action list.
struct MainMenuFixture : ::testing::Test {
    // Members are initialised in the order they stand here: the form comes first because it owns
    // the rest, and app comes before the three items that take it as parent. The empty caption of
    // exit is filled by its action in SetUp.
    TForm *form = TForm::CreateNew(nullptr);
    TActionList *list = new TActionList(form);
    TAction *actionExit = new TAction(form);
    TMainMenu *menu = new TMainMenu(form);
    TMenuItem *app = item(form, menu, "&App");
    TMenuItem *exit = item(form, app, "");
    TMenuItem *separator = item(form, app, "-");
    TMenuItem *check = item(form, app, "Check");
    TControl *top = new TControl(form);
    std::vector<String> log;

    void SetUp() override
    {
        actionExit->SetActionList(list);
        actionExit->SetText("&Exit");
        actionExit->OnExecute = [this](TObject *) { log.push_back("exit"); };
        exit->SetAction(actionExit);
        menu->SetParent(form);
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        top->SetAlign(TAlignLayout::Top);
        top->SetHeight(20);
        top->SetParent(form);
        form->Show();
        // The clicks and the geometry checks need a window that is on screen, so a form that is
        // not exposed in time ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    // Opens App from the bar and clicks one of its items; a menu that the
    // click leaves open is closed.
    void choose(TMenuItem *chosen)
    {
        QMenuBar *bar = menu->Presentation();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(app->Presentation()).center());
        QMenu *sub = app->Presentation()->menu();
        ASSERT_NE(sub, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }));
        clickAction(sub, chosen->Presentation());
        // Clicking a disabled item does not close a menu, so after 200 ms it is closed by hand;
        // otherwise it would stay open for the rest of the test.
        if (!QTest::qWaitFor([&] { return !sub->isVisible(); }, 200))
            sub->close();
    }
};

TEST_F(MainMenuFixture, ChoosingAnItemExecutesItsAction)
{
    choose(exit);
    EXPECT_EQ(log, std::vector<String>{"exit"});
}

TEST_F(MainMenuFixture, OnClickRunsInPlaceOfTheAction)
{
    // The action stays attached, so a log of just "click" shows that its OnExecute did not run as
    // well.
    exit->OnClick = [this](TObject *sender) {
        EXPECT_EQ(sender, exit);
        log.push_back("click");
    };
    choose(exit);
    EXPECT_EQ(log, std::vector<String>{"click"});
}

TEST_F(MainMenuFixture, TheItemShowsTheActionAndFollowsIt)
{
    QAction *shown = exit->Presentation();
    EXPECT_EQ(exit->Text(), "&Exit");
    EXPECT_EQ(shown->text(), "&Exit");
    actionExit->SetChecked(true);
    actionExit->SetEnabled(false);
    EXPECT_TRUE(exit->IsChecked());
    EXPECT_TRUE(shown->isChecked());
    EXPECT_FALSE(shown->isEnabled());
    choose(exit);
    EXPECT_TRUE(log.empty());
    actionExit->SetEnabled(true);
    actionExit->SetText("E&nd");
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_EQ(shown->text(), "E&nd");
    actionExit->SetVisible(false);
    EXPECT_FALSE(exit->Visible());
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(MainMenuFixture, TheItemsStateDecidesItsCheckMark)
{
    // Qt flips a checkable action by itself when it is clicked. This handler leaves the item's
    // state alone, so item and action both have to be checked still after the click; the second
    // handler flips the state itself, and true becomes false in both.
    check->OnClick = [this](TObject *) { log.push_back("click"); };
    check->SetIsChecked(true);
    choose(check);
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(check->Presentation()->isChecked());
    check->OnClick = [this](TObject *) { check->SetIsChecked(!check->IsChecked()); };
    choose(check);
    EXPECT_FALSE(check->IsChecked());
    EXPECT_FALSE(check->Presentation()->isChecked());
}

TEST_F(MainMenuFixture, TheBarShowsTheItemsInOrder)
{
    QMenuBar *bar = menu->Presentation();
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&App");
    const QList<QAction *> shown = app->Presentation()->menu()->actions();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], exit->Presentation());
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_EQ(app->ItemsCount(), 3);
    EXPECT_EQ(app->Items(2), check);
    delete separator;
    EXPECT_EQ(app->Presentation()->menu()->actions().size(), 2);
    EXPECT_EQ(menu->Items(0), app);
}

// The bar sits above the client area, which keeps its size.
TEST_F(MainMenuFixture, TheBarTakesNoRoomFromTheClientArea)
{
    QMenuBar *bar = menu->Presentation();
    EXPECT_EQ(bar->parentWidget(), form->Presentation());
    EXPECT_TRUE(bar->isVisible());
    const int barHeight = bar->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Presentation()->height(), 200 + barHeight);
    // Positions count from the client area, while the widget's geometry counts from the window: y
    // 0 in the first is barHeight in the second, and 0 again once the menu is deleted.
    EXPECT_EQ(top->Position()->Y(), 0);
    EXPECT_EQ(top->Presentation()->geometry(), QRect(0, barHeight, 300, 20));
    form->SetClientHeight(150);
    EXPECT_EQ(form->Presentation()->height(), 150 + barHeight);
    delete menu;
    EXPECT_EQ(form->Presentation()->height(), 150);
    EXPECT_EQ(top->Presentation()->geometry(), QRect(0, 0, 300, 20));
}

TEST_F(MainMenuFixture, AnItemShowsThePictureOfItsActionFromTheMenusImages)
{
    TPictureList pictures(form, {Qt::red, Qt::blue});
    actionExit->SetImageIndex(1);
    EXPECT_EQ(exit->ImageIndex(), 1);
    // An index without an image list gives no picture. Once the list is set, index 1 is the second
    // colour, blue, and a change of the action's index to 0 turns the icon red; index 5 is past
    // the two pictures and gives none.
    EXPECT_FALSE(TPictureList::ColourOf(exit->Presentation()->icon()).isValid());
    menu->SetImages(pictures.List());
    EXPECT_EQ(TPictureList::ColourOf(exit->Presentation()->icon()), QColor(Qt::blue));
    actionExit->SetImageIndex(0);
    EXPECT_EQ(TPictureList::ColourOf(exit->Presentation()->icon()), QColor(Qt::red));
    check->SetImageIndex(5);
    EXPECT_FALSE(TPictureList::ColourOf(check->Presentation()->icon()).isValid());
    // Deleting the list sets the menu's reference to null and takes the icon away with it.
    delete pictures.List();
    EXPECT_EQ(menu->Images(), nullptr);
    EXPECT_FALSE(TPictureList::ColourOf(exit->Presentation()->icon()).isValid());
}

// A separator item is written "-"; it draws the line alone, as Qt's own
// separator does.
TEST(TMenuItem, ASeparatorDrawsItsLineWithoutItsText)
{
    TPopupMenu popup(nullptr);
    for (const char *text : {"&Help", "-", "&About"})
        item(&popup, &popup, text);
    QMenu plain;
    plain.addAction("&Help");
    plain.addSeparator();
    plain.addAction("&About");
    QMenu *shown = popup.Presentation();
    EXPECT_EQ(popup.Items(1)->Text(), "-");
    EXPECT_EQ(shown->sizeHint(), plain.sizeHint());
    shown->resize(plain.sizeHint());
    plain.resize(plain.sizeHint());
    EXPECT_EQ(shown->grab().toImage(), plain.grab().toImage());
}

TEST(TMainMenu, FreeingTheFormFreesTheBarOnce)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *menu = new TMainMenu(form);
    menu->SetParent(form);
    item(form, menu, "&Help");
    form->Show();
    // The bar can be reached by two ways of destruction, as a child of the form's widget and
    // through the menu that the form owns; freeing it in both would be a double deletion.
    EXPECT_EQ(menu->Presentation()->parentWidget(), form->Presentation());
    delete form;
}

// A control with a pop-up menu, on a shown form.
struct PopupFixture : ::testing::Test {
    TForm *form = TForm::CreateNew(nullptr);
    TAction *actionOpen = new TAction(form);
    TPopupMenu *popup = new TPopupMenu(form);
    TMenuItem *open = item(form, popup, "");
    TMenuItem *copy = item(form, popup, "Copy");
    TControl *control = new TControl(form);
    std::vector<String> log;

    void SetUp() override
    {
        actionOpen->SetText("&Open file");
        actionOpen->OnExecute = [this](TObject *) { log.push_back("open"); };
        open->SetAction(actionOpen);
        // The handler renames an item so that the test can tell whether the event came before the
        // menu opened: the entry must already say Copy all.
        popup->OnPopup = [this](TObject *sender) {
            EXPECT_EQ(sender, popup);
            log.push_back("OnPopup");
            copy->SetText("Copy all");
        };
        control->SetParent(form);
        control->SetBounds(10, 10, 100, 50);
        control->SetPopupMenu(popup);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    // Through the window, as the platform delivers it, so that Qt makes
    // the context-menu request of a right click.
    void rightClick()
    {
        QWidget *widget = control->Presentation();
        QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                          widget->mapTo(widget->window(), QPoint(20, 20)));
    }
};

TEST_F(PopupFixture, ARightClickRaisesOnPopupBeforeTheMenuOpens)
{
    TPopupCloser closer([this](QMenu *menu) {
        EXPECT_EQ(menu, popup->Presentation());
        const QList<QAction *> shown = menu->actions();
        log.push_back("open: " + shown[0]->text() + ", " + shown[1]->text());
        menu->close();
    });
    rightClick();
    EXPECT_EQ(log, (std::vector<String>{"OnPopup", "open: &Open file, Copy all"}));
}

TEST_F(PopupFixture, ChoosingAnItemExecutesItsAction)
{
    TPopupCloser closer([this](QMenu *menu) { clickAction(menu, open->Presentation()); });
    rightClick();
    EXPECT_EQ(log, (std::vector<String>{"OnPopup", "open"}));
}

TEST_F(PopupFixture, ItemsShowThePicturesOfThePopupMenusImages)
{
    TPictureList pictures(form, {Qt::red, Qt::green});
    popup->SetImages(pictures.List());
    actionOpen->SetImageIndex(1);
    EXPECT_EQ(TPictureList::ColourOf(open->Presentation()->icon()), QColor(Qt::green));
}

TEST_F(PopupFixture, ALeftClickOpensNothing)
{
    QTest::mouseClick(control->Presentation(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(log.empty());
}

// Receives the objects of the resource below: the reader fills a field when an object bears its
// registered name, so the pointers are null until then.
class TMenuForm : public TForm {
    FMX_CLASS(TMenuForm)

public:
    using TForm::TForm;
    TAction *actionExit = nullptr;
    TMainMenu *pMainMenu = nullptr;
    TMenuItem *Settings1 = nullptr;
    TMenuItem *Exit1 = nullptr;
    TMenuItem *N1 = nullptr;
    TPopupMenu *PopupMenuGrid = nullptr;
    TMenuItem *Openfile1 = nullptr;
    TControl *pGrid = nullptr;
    void actionExitExecute(TObject *) {}
};
// The strings must match the object names and the handler name written in the resource, since they
// are what ties the text to the members.
FMX_REGISTER_CLASS(TMenuForm, TForm, [](TPublisher<TMenuForm> &p) {
    p.Field("actionExit", &TMenuForm::actionExit);
    p.Field("pMainMenu", &TMenuForm::pMainMenu);
    p.Field("Settings1", &TMenuForm::Settings1);
    p.Field("Exit1", &TMenuForm::Exit1);
    p.Field("N1", &TMenuForm::N1);
    p.Field("PopupMenuGrid", &TMenuForm::PopupMenuGrid);
    p.Field("Openfile1", &TMenuForm::Openfile1);
    p.Field("pGrid", &TMenuForm::pGrid);
    p.Method("actionExitExecute", &TMenuForm::actionExitExecute);
});

// Items nest in their menus; an item takes its action's values except those
// the resource gives it.
TEST(TMainMenu, AResourceBuildsTheMenusWithTheirActions)
{
    TMenuForm form(nullptr);
    ReadComponentText(form, R"(object MenuForm: TMenuForm
  object pActionList: TActionList
    object actionExit: TAction
      Text = '&Exit'
      Checked = True
      OnExecute = actionExitExecute
    end
  end
  object pMainMenu: TMainMenu
    object Settings1: TMenuItem
      Text = '&App'
      object Exit1: TMenuItem
        Action = actionExit
      end
      object N1: TMenuItem
        Text = '-'
      end
    end
  end
  object PopupMenuGrid: TPopupMenu
    object Openfile1: TMenuItem
      Action = actionExit
      Text = '&Open file'
      Enabled = False
    end
  end
  object pGrid: TControl
    PopupMenu = PopupMenuGrid
  end
end
)",
                      "menus.fmx");
    EXPECT_EQ(form.pMainMenu->Parent(), &form);
    EXPECT_EQ(form.Settings1->Parent(), form.pMainMenu);
    ASSERT_EQ(form.Settings1->ItemsCount(), 2);
    EXPECT_EQ(form.Settings1->Items(0), form.Exit1);
    EXPECT_TRUE(form.N1->IsSeparator());
    // Exit1 is given just an action, so caption and check mark come from it. Openfile1 writes its
    // own Text and Enabled, which win over the action's, and still takes Checked, which it does
    // not write.
    EXPECT_EQ(form.Exit1->Text(), "&Exit");
    EXPECT_TRUE(form.Exit1->IsChecked());
    EXPECT_EQ(form.Openfile1->Text(), "&Open file");
    EXPECT_FALSE(form.Openfile1->Enabled());
    EXPECT_TRUE(form.Openfile1->IsChecked());
    EXPECT_EQ(form.pGrid->PopupMenu(), form.PopupMenuGrid);
    EXPECT_EQ(form.Settings1->Presentation()->menu()->actions().size(), 2);
}
} // namespace
