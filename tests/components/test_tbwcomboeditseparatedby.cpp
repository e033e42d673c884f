/*
 * Checks a combo edit that treats its text as a list of values split by a separator, and two
 * descendants that offer the same list as paths and file masks. The counts are stored and
 * refreshed through the OnChangeTracking hook, while single values are read from the current text;
 * many tests therefore compare the stored counts with a fresh count. The rest cover positions,
 * appending and deleting, the history kept in the drop-down items, loading from a form, and typing
 * into the real editor.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "components/tbwcomboeditfilemasks_class.h"
#include "components/tbwcomboeditpaths_class.h"
#include "components/tbwcomboeditseparatedby_class.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Reads a fixed number of values, even beyond the last one, so that a case also pins down what
// GetValue returns there.
std::vector<String> valuesOf(const TbwComboEditSeparatedBy &box, int count = 3)
{
    std::vector<String> values;
    for (int i = 0; i < count; ++i)
        values.push_back(box.GetValue(i));
    return values;
}

// The entries are distinct and none equals "new", the text which the history test adds.
void fill(TbwComboEditSeparatedBy &box, int entries)
{
    for (int i = 0; i < entries; ++i)
        box.Items()->Add(QString("entry %1").arg(i));
}

TEST(TbwComboEditSeparatedBy, StartsWithTheSemicolonTenEntriesAndNoValues)
{
    TbwComboEditSeparatedBy box(nullptr);
    EXPECT_EQ(box.SeparatedBy(), ";");
    EXPECT_EQ(box.ItemsToRemember(), 10);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(box.GetValueCount(), 0);
    EXPECT_EQ(box.GetSeparatorCount(), 0);
    EXPECT_EQ(box.StyleLookup(), "comboeditstyle");
    EXPECT_EQ(box.GetCount(), 0);
}

// The value count is the separator count plus one, less one if the text is empty or ends in a
// separator. So "a;b;" has two separators and two values, but ";a" and "a;;b" keep their empty
// values and count two and three.
TEST(TbwComboEditSeparatedBy, CountsAndValuesFollowTheText)
{
    struct Case {
        const char *text;
        int separators, values;
        std::vector<String> firstThree;
    } cases[] = {
        {"", 0, 0, {"", "", ""}},         {"a", 0, 1, {"a", "", ""}},     {"a;b", 1, 2, {"a", "b", ""}},
        {"a;b;", 2, 2, {"a", "b", ""}},   {";", 1, 1, {"", "", ""}},      {";a", 1, 2, {"", "a", ""}},
        {"a;;b", 2, 3, {"a", "", "b"}},   {"a;;", 2, 2, {"a", "", ""}},
    };
    TbwComboEditSeparatedBy box(nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        box.SetSeparatedText(c.text);
        EXPECT_EQ(box.GetSeparatorCount(), c.separators);
        EXPECT_EQ(box.GetValueCount(), c.values);
        // CountSeparators counts afresh, which checks the stored number against the text.
        EXPECT_EQ(box.CountSeparators(), c.separators);
        EXPECT_EQ(valuesOf(box), c.firstThree);
        EXPECT_EQ(box.GetValue(-1), "");
    }
}

TEST(TbwComboEditSeparatedBy, OtherSeparatorsSplitOrKeepTheTextWhole)
{
    TbwComboEditSeparatedBy box(nullptr);
    box.SetSeparatedText("a;b");
    // The text has no comma, so it turns into a single value, and the count drops from 2 to 1
    // although the text stays the same.
    box.SetSeparatedBy(",");
    EXPECT_EQ(box.GetValueCount(), 1);
    EXPECT_EQ(box.GetValue(0), "a;b");
    for (const char *separator : {";;", ""}) {
        box.SetSeparatedBy(separator);
        EXPECT_EQ(box.GetSeparatorCount(), 0);
        EXPECT_EQ(box.GetValueCount(), 1);
        EXPECT_EQ(valuesOf(box), (std::vector<String>{"a;b", "", ""}));
    }
    // A new separator recounts at once, without a change of the text.
    box.SetSeparatedText("a,b;c");
    box.ChangeSeparatedBy(",");
    EXPECT_EQ(box.GetSeparatorCount(), 1);
    EXPECT_EQ(box.GetValueCount(), 2);
    // Setting the separator already in use is not an error and returns 0 too.
    EXPECT_EQ(box.ChangeSeparatedBy(","), 0);
}

// Separator numbers start at 0, but positions in the text start at 1: in "ab;c;" the separators
// stand at 3 and 5. A number out of range gives -1.
TEST(TbwComboEditSeparatedBy, PositionsOfSeparatorsAndValues)
{
    TbwComboEditSeparatedBy box(nullptr);
    box.SetSeparatedText("ab;c;");
    for (auto [n, position] : {std::pair{0, 3}, {1, 5}, {2, -1}}) {
        EXPECT_EQ(box.SeparatorPosition(n), position) << n;
        EXPECT_EQ(box.FindSeparator(n), position) << n;
    }
    EXPECT_EQ(box.FindSeparator(-1), -1);

    box.SetSeparatedText("a;b");
    // The first value is reported at 0, while later ones give the position after their separator:
    // 3 for the "b" of "a;b".
    for (auto [index, start] : {std::pair{0, 0}, {1, 3}, {2, -1}, {-1, -1}})
        EXPECT_EQ(box.ValueStartPosition(index), start) << index;
    box.SetSeparatedText("a;");
    // Nothing follows the separator, so the result is 2, the last position of the text, and not 3.
    EXPECT_EQ(box.ValueStartPosition(1), 2);

    box.SetSeparatedText("");
    EXPECT_EQ(box.SeparatorPosition(0), -1);
    EXPECT_EQ(box.ValueStartPosition(0), -1);
}

TEST(TbwComboEditSeparatedBy, IndexOfValueAndAppendValue)
{
    TbwComboEditSeparatedBy box(nullptr);
    EXPECT_EQ(box.IndexOfValue("a"), -1);
    box.SetSeparatedText("a;;b");
    // An empty value between two separators can be found like any other.
    EXPECT_EQ(box.IndexOfValue(""), 1);
    EXPECT_EQ(box.IndexOfValue("b"), 2);
    box.SetSeparatedText("a;b");
    // The search is case-sensitive.
    EXPECT_EQ(box.IndexOfValue("B"), -1);

    // Appending puts a separator before the new value unless the text is empty. A separator
    // already at the end is not reused: "a;" becomes "a;;c", with an empty value in the middle.
    // This case comes last because the checks after the loop read its result.
    for (auto [before, after] : {std::pair{"", "c"}, {"a;b", "a;b;c"}, {"a;", "a;;c"}}) {
        box.SetSeparatedText(before);
        EXPECT_EQ(box.AppendValue("c"), 0);
        EXPECT_EQ(box.Text(), after);
        EXPECT_EQ(box.GetValueCount(), box.CountValues());
    }
    EXPECT_EQ(box.GetValueCount(), 3);
    EXPECT_EQ(box.GetValue(1), "");
}

// Removes every value of every text in turn and compares the remaining values, not the exact text.
// The texts cover empty values at the start, in the middle and at the end, where taking out the
// wrong separator would change the count.
TEST(TbwComboEditSeparatedBy, DeleteValueKeepsTheOtherValuesAndCountsThatAgreeWithARecount)
{
    TbwComboEditSeparatedBy box(nullptr);
    for (const char *text : {"a", "a;b", "a;b;", ";", ";a", "a;;b", "a;;", "a;b;c", ";;"}) {
        box.SetSeparatedText(text);
        const int count = box.GetValueCount();
        for (int index = 0; index < count; ++index) {
            SCOPED_TRACE(QString("%1 without %2").arg(text).arg(index).toStdString());
            // The previous pass has deleted a value, so the text is restored first; the expected
            // list has to be read before the deletion.
            box.SetSeparatedText(text);
            std::vector<String> expected = valuesOf(box, count);
            expected.erase(expected.begin() + index);
            ASSERT_EQ(box.DeleteValue(index), 0);
            EXPECT_EQ(box.GetValueCount(), count - 1);
            EXPECT_EQ(valuesOf(box, count - 1), expected);
            EXPECT_EQ(box.GetSeparatorCount(), box.CountSeparators());
            EXPECT_EQ(box.GetValueCount(), box.CountValues());
        }
    }
    box.SetSeparatedText("");
    // An index without a value gives -1 and leaves the text alone.
    EXPECT_EQ(box.DeleteValue(0), -1);
    box.SetSeparatedText("a;b");
    EXPECT_EQ(box.DeleteValue(2), -1);
    EXPECT_EQ(box.DeleteValue(-1), -1);
    EXPECT_EQ(box.Text(), "a;b");
    // The counts follow even without the hook.
    box.OnChangeTracking = nullptr;
    box.DeleteValue(0);
    EXPECT_EQ(box.Text(), "b");
    EXPECT_EQ(box.GetValueCount(), 1);
}

// A known entry is selected in place and the order stays y,x,z. The comparison is case-sensitive,
// so "X" counts as new and goes to the top.
TEST(TbwComboEditSeparatedBy, KnownHistoryEntriesAreChosenWhereTheyStand)
{
    TbwComboEditSeparatedBy box(nullptr);
    for (const char *entry : {"y", "x", "z"})
        box.Items()->Add(entry);
    box.AddToHistory("x");
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(box.Text(), "x");
    EXPECT_EQ(box.Items()->CommaText(), "y,x,z");
    box.AddToHistory("X");
    EXPECT_EQ(box.Items()->CommaText(), "X,y,x,z");
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.Text(), "X");
}

// A new entry goes first. Below the limit the list grows, 3 to 4; at or above it the last entry
// makes room, so 10 stays 10 and a stored list of 15 stays 15 instead of being cut to 10. With a
// limit of 0 or less nothing is added, yet the call still returns 0.
TEST(TbwComboEditSeparatedBy, HistoryGrowsToItemsToRememberAndKeepsALongerStoredList)
{
    struct Case {
        int remember, stored;
        int countAfter;
    } cases[] = {{10, 10, 10}, {10, 15, 15}, {10, 3, 4}, {1, 0, 1}, {0, 4, 4}, {-1, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("remember %1, stored %2").arg(c.remember).arg(c.stored).toStdString());
        TbwComboEditSeparatedBy box(nullptr);
        box.SetItemsToRemember(c.remember);
        fill(box, c.stored);
        // Selects the last entry, or nothing for an empty list, so that an unwanted change of the
        // selection would show.
        box.SetItemIndex(c.stored - 1);
        const String last = c.stored > 0 ? box.Items()->Strings(c.stored - 1) : String();
        EXPECT_EQ(box.AddToHistory("new"), 0);
        EXPECT_EQ(box.Count(), c.countAfter);
        if (c.remember <= 0) {
            EXPECT_EQ(box.ItemIndex(), c.stored - 1); // nothing changes
            EXPECT_EQ(box.Items()->IndexOf("new"), -1);
            continue;
        }
        EXPECT_EQ(box.Items()->Strings(0), "new");
        EXPECT_EQ(box.ItemIndex(), 0);
        if (c.stored > 0) {
            // The former last entry survives only if there was room: with a limit of 10 it stays
            // in a list of 3 but drops out of one of 10 or 15.
            EXPECT_EQ(box.Items()->IndexOf(last) != -1, c.stored < c.remember);
        }
    }
}

// The component's own recount sits in OnChangeTracking, so a handler assigned there switches it
// off. The stored count stays at 2 for a text of four values. GetValue still finds "d", but
// IndexOfValue stops at the stored count and misses "c" at index 2. A new handler has to keep this
// in mind.
TEST(TbwComboEditSeparatedBy, AHandlerAssignedLaterReplacesTheHook)
{
    TbwComboEditSeparatedBy box(nullptr);
    box.SetSeparatedText("a;b");
    int calls = 0;
    box.OnChangeTracking = [&](TObject *) { ++calls; };
    box.SetSeparatedText("a;b;c;d");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.GetValueCount(), 2);
    EXPECT_EQ(box.GetValue(3), "d"); // the values read the new text
    EXPECT_EQ(box.IndexOfValue("c"), -1);
}

// The stored order matters. ItemsToRemember and PathsToRemember write the same setting, so the
// later 12 replaces 10, and 9 replaces 7 for the masks. Text comes before SeparatedBy, so 'a;b'
// has to be counted again once the comma arrives, which leaves one value.
TEST(TbwComboEditSeparatedBy, FormCountsTheStoredTextAndAppliesBothNamesOfTheHistorySize)
{
    TForm form(nullptr);
    ReadComponentText(form, R"(object Form1: TForm
  object pPaths: TbwComboEditPaths
    Text = 'c:\a;c:\b;c:\c'
    SeparatedBy = ';'
    ItemsToRemember = 10
    PathsToRemember = 12
  end
  object pIncludeFiles: TbwComboEditFileMasks
    Text = '*.txt'
    SeparatedBy = ';'
    ItemsToRemember = 7
    FileMasksToRemember = 9
  end
  object pToSearch: TbwComboEditSeparatedBy
    Text = 'a;b'
    SeparatedBy = ','
    ItemsToRemember = 10
  end
end
)",
                      "comboedits.fmx");
    auto *paths = dynamic_cast<TbwComboEditPaths *>(form.FindComponent("pPaths"));
    auto *masks = dynamic_cast<TbwComboEditFileMasks *>(form.FindComponent("pIncludeFiles"));
    auto *toSearch = dynamic_cast<TbwComboEditSeparatedBy *>(form.FindComponent("pToSearch"));
    ASSERT_TRUE(paths && masks && toSearch);
    // Compares the metaclass itself, since a cast would also accept a class derived from it.
    EXPECT_EQ(&masks->ClassType(), &TbwComboEditFileMasks::Meta);
    EXPECT_EQ(paths->GetPathCount(), 3);
    EXPECT_EQ(paths->GetPath(2), "c:\\c");
    EXPECT_EQ(paths->IndexOfPath("c:\\b"), 1);
    EXPECT_EQ(paths->ItemsToRemember(), 12);
    EXPECT_EQ(masks->GetFileMaskCount(), 1);
    EXPECT_EQ(masks->ItemsToRemember(), 9);
    EXPECT_EQ(toSearch->GetValueCount(), 1);

    // Setting replaces the whole text, while adding appends with the separator, so the three
    // stored paths are gone and two remain.
    EXPECT_EQ(paths->SetPaths("d:\\temp"), 0);
    EXPECT_EQ(paths->AddPath("d:\\data"), 0);
    EXPECT_EQ(paths->Text(), "d:\\temp;d:\\data");
    EXPECT_EQ(paths->GetPathCount(), 2);
    EXPECT_EQ(masks->SetFileMasks("*.c;*.h"), 0);
    EXPECT_EQ(masks->AddFileMask("*.cpp"), 0);
    EXPECT_EQ(masks->GetFileMaskCount(), 3);
    EXPECT_EQ(masks->IndexOfFileMask("*.h"), 1);
    EXPECT_EQ(masks->GetFileMask(2), "*.cpp");
}

TEST(TbwComboEditSeparatedBy, TypedTextIsRecounted)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *box = new TbwComboEditSeparatedBy(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 200, 23);
    form->Show();
    // The form must be active before the box can take the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    box->SetFocus();
    QApplication::processEvents();
    // Keys go to the line edit inside the combo box, the way a user's typing arrives.
    QLineEdit *editor = qobject_cast<QComboBox *>(box->Presentation())->lineEdit();
    QTest::keyClicks(editor, "a;b;c");
    EXPECT_EQ(box->GetValueCount(), 3);
    EXPECT_EQ(valuesOf(*box), (std::vector<String>{"a", "b", "c"}));
    // A separator at the end opens no value yet; the count rises to 4 with the next letter.
    QTest::keyClick(editor, Qt::Key_Semicolon);
    EXPECT_EQ(box->GetValueCount(), 3);
    QTest::keyClick(editor, Qt::Key_D);
    EXPECT_EQ(box->GetValueCount(), 4);
    EXPECT_EQ(box->GetValue(3), "d");
    // The first Backspace removes the "d" and the second the separator, which brings back "a;b;c".
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(box->GetValueCount(), 3);

    // Choosing a history entry from the list recounts as well.
    box->AddToHistory("p");
    // The newest entry goes first, so "x;y" is at 0 and "p" at 1. Selecting 1 gives one value, and
    // the Up key then moves to "x;y" with two.
    box->AddToHistory("x;y");
    box->SetItemIndex(1);
    EXPECT_EQ(box->GetValueCount(), 1);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(box->Text(), "x;y");
    EXPECT_EQ(box->GetValueCount(), 2);
    delete form;
}
} // namespace
