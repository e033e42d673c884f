/*
 * Tests an editable combo and a plain combo box, both loaded from a form resource and backed by
 * QComboBox widgets. The form's handlers append to Calls, so a test can compare the exact sequence
 * of change events with what it did. Some tests work on the controls alone; others call Show()
 * first and drive the widgets with key presses, to see that changes travel from widget to control
 * and back.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "platform/fmx/comboedit.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/listbox.h"
#include "tests/platform/fmx/fmx_test.h"

class TComboTestForm : public TForm {
    FMX_CLASS(TComboTestForm)

public:
    // The members' nullptr initialisers run before this body, so the pointers that reading the
    // resource fills in are not overwritten.
    explicit TComboTestForm(TComponent *owner) : TForm(owner) { ReadFormResource(); }
    TComboEdit *pEdit = nullptr;
    TComboBox *pBox = nullptr;
    std::vector<String> Calls;
    void pEditChangeTracking(TObject *) { Calls.push_back("tracking " + pEdit->Text()); }
    void pBoxChange(TObject *) { Calls.push_back(QString("box %1").arg(pBox->ItemIndex())); }
};
// Ties the names used in the resource to members: object names to fields, and the handler names
// after OnChangeTracking and OnChange to methods.
FMX_REGISTER_CLASS(TComboTestForm, TForm, [](TPublisher<TComboTestForm> &p) {
    p.Field("pEdit", &TComboTestForm::pEdit);
    p.Field("pBox", &TComboTestForm::pBox);
    p.Method("pEditChangeTracking", &TComboTestForm::pEditChangeTracking);
    p.Method("pBoxChange", &TComboTestForm::pBoxChange);
});

namespace {
const char *const comboResource = R"(object ComboTestForm: TComboTestForm
  ClientWidth = 300
  ClientHeight = 120
  object pEdit: TComboEdit
    Position.X = 10
    Position.Y = 10
    Width = 200
    ItemIndex = 1
    Text = 'design'
    DropDownCount = 30
    ItemHeight = 19
    Items.Strings = (
      'first'
      'second')
    OnChangeTracking = pEditChangeTracking
  end
  object pBox: TComboBox
    Position.X = 10
    Position.Y = 50
    Items.Strings = (
      'Byte'
      'Kilobyte (KB)')
    ItemIndex = 0
    OnChange = pBoxChange
  end
end
)";

struct ComboFixture : ::testing::Test {
    TComboTestForm *form = nullptr;

    void SetUp() override
    {
        // Has to come before Create, because the form's constructor already reads the resource.
        RegisterFormResource("combotestform.fmx", comboResource);
        form = TForm::Create<TComboTestForm>(nullptr);
    }
    void TearDown() override { delete form; }

    void Show()
    {
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    }
    QComboBox *EditWidget() const { return qobject_cast<QComboBox *>(form->pEdit->Presentation()); }
    QComboBox *BoxWidget() const { return qobject_cast<QComboBox *>(form->pBox->Presentation()); }
};

TEST_F(ComboFixture, ReadsFromTheResourceWithoutChangeEvents)
{
    EXPECT_TRUE(form->Calls.empty());
    EXPECT_EQ(form->pEdit->Count(), 2);
    EXPECT_EQ(form->pEdit->ItemIndex(), 1); // stored before its entries
    // The stored ItemIndex wins over the stored Text 'design': entry 1 is "second".
    EXPECT_EQ(form->pEdit->Text(), "second");
    EXPECT_EQ(form->pEdit->DropDownCount(), 30);
    EXPECT_EQ(form->pEdit->ItemHeight(), 19);
    EXPECT_EQ(form->pBox->ItemIndex(), 0);
    EXPECT_EQ(form->pBox->Items()->Strings(1), "Kilobyte (KB)");
}

TEST_F(ComboFixture, ChangeTrackingFollowsEveryChangeOfTheText)
{
    TComboEdit &edit = *form->pEdit;
    edit.SetText("typed");
    edit.SetText("typed");  // the same text
    edit.SetItemIndex(0);   // the text becomes the entry
    edit.SetItemIndex(0);
    edit.SetItemIndex(-1);  // the text stays
    EXPECT_EQ(edit.Text(), "first");
    // The list is now new, first, second, and an index of -1 stays -1 when an entry is inserted.
    edit.Items()->Insert(0, "new");
    EXPECT_EQ(edit.ItemIndex(), -1);
    edit.SetItemIndex(7);  // outside: none
    EXPECT_EQ(edit.ItemIndex(), -1);
    edit.SetItemIndex(2);
    edit.Items()->Delete(2); // the chosen entry goes, the text stays
    EXPECT_EQ(edit.ItemIndex(), -1);
    EXPECT_EQ(edit.Text(), "second");
    edit.Clear();
    EXPECT_EQ(edit.Count(), 0);
    // Repeated texts and indexes add no call, nor do SetItemIndex(-1), SetItemIndex(7) and the
    // deletion, since the text stays. Clear() empties the text as well as the list, hence the last
    // call with nothing after "tracking ".
    EXPECT_EQ(form->Calls, (std::vector<String>{"tracking typed", "tracking first", "tracking second", "tracking "}));
}

TEST_F(ComboFixture, TypingAndChoosingReachTheControl)
{
    Show();
    TComboEdit &edit = *form->pEdit;
    // Start with no entry and no text, then drop the calls this caused, so that the log holds just
    // the typing.
    edit.SetItemIndex(-1);
    edit.SetText("");
    form->Calls.clear();
    QLineEdit *editor = EditWidget()->lineEdit();
    edit.SetFocus();
    QApplication::processEvents();
    QTest::keyClicks(editor, "a;b");
    EXPECT_EQ(edit.Text(), "a;b");
    EXPECT_EQ(form->Calls, (std::vector<String>{"tracking a", "tracking a;", "tracking a;b"}));
    EXPECT_EQ(edit.ItemIndex(), -1);

    form->Calls.clear();
    QTest::keyClick(editor, Qt::Key_Down); // the next entry, chosen from the keyboard
    EXPECT_EQ(edit.ItemIndex(), 0);
    EXPECT_EQ(edit.Text(), "first");
    EXPECT_EQ(editor->text(), "first");
    EXPECT_EQ(form->Calls, std::vector<String>{"tracking first"});

    // Code moves the widget along.
    edit.SetItemIndex(1);
    EXPECT_EQ(EditWidget()->currentIndex(), 1);
    EXPECT_EQ(editor->text(), "second");
    edit.Items()->Add("third");
    EXPECT_EQ(EditWidget()->count(), 3);
    EXPECT_EQ(EditWidget()->maxVisibleItems(), 30);
    // The row height reaches the widget as a size hint on the entry, and an entry added later gets
    // it too.
    EXPECT_EQ(EditWidget()->itemData(2, Qt::SizeHintRole).toSize().height(), 19);
    EXPECT_EQ(editor->text(), "second");
}

TEST_F(ComboFixture, ComboBoxRaisesOnChangeWhenItsIndexChanges)
{
    Show();
    TComboBox &box = *form->pBox;
    box.SetItemIndex(1);
    box.SetItemIndex(1);
    box.SetItemIndex(9); // outside: none
    EXPECT_EQ(box.ItemIndex(), -1);
    box.SetFocus();
    QApplication::processEvents();
    QTest::keyClick(BoxWidget(), Qt::Key_Down);
    EXPECT_EQ(box.ItemIndex(), 0);
    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(BoxWidget()->count(), 0);
    // The index goes 0, 1, -1, 0, -1. The second SetItemIndex(1) changes nothing and is silent,
    // the key press steps from -1 to 0, and Clear() raises the last call because an entry was
    // chosen.
    EXPECT_EQ(form->Calls, (std::vector<String>{"box 1", "box -1", "box 0", "box -1"}));
}
} // namespace
