/*
 * Exercises the helpers that walk a tree view, count its items, change their check marks and hand
 * over their tag objects. The fixture fills a demo tree, records one walk over it through a plain
 * callback and keeps the result in items, so tests can address items by walk position or by text.
 * All callbacks write to one shared list, which has to be empty before a test records into it.
 * Tests outside the fixture build their own tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "utility/treeviewhelpers.h"

namespace {
// What the plain-function callbacks saw.
std::vector<Pointer> seen;
// Takes no context argument, so what it notes has to go into the shared list. It stores the
// pointer and does nothing else with it.
void record(Pointer p)
{
    seen.push_back(p);
}

// The cast holds only for pointers recorded by an item walk. The tag object tests put TObject
// pointers into the same list, and those must not be passed here.
std::vector<String> textsOf(const std::vector<Pointer> &items)
{
    std::vector<String> texts;
    for (Pointer p : items)
        texts.push_back(static_cast<TTreeViewItem *>(p)->Text());
    return texts;
}

// An item comes before its branch, and the branch before the next sibling: "Sub root 1:2" is
// followed by 11:0 to 11:2, then by 1:3. "Root 2" is entry 8, so the nine entries from 9 on are
// the branch below it.
const std::vector<String> demoWalk = {
    "Root 1",        "Sub root 1:0",  "Sub root 1:1",  "Sub root 1:2",  "Sub root 11:0", "Sub root 11:1",
    "Sub root 11:2", "Sub root 1:3",  "Root 2",        "Sub root 2:0",  "Sub root 2:1",  "Sub root 21:0",
    "Sub root 21:1", "Sub root 2:2",  "Sub root 2:3",  "Sub root 23:0", "Sub root 23:1", "Sub root 2:4",
};

struct DemoTree : ::testing::Test {
    TTreeView tree{nullptr};
    std::vector<TTreeViewItem *> items; // in walk order

    void SetUp() override
    {
        // The list outlives each test, and leftovers would be taken for items of this tree.
        seen.clear();
        FillDemoTree(&tree);
        ForEachTreeItem(&tree, record);
        for (Pointer p : seen)
            items.push_back(static_cast<TTreeViewItem *>(p));
        // Tests compare the whole list with what their own calls recorded, so the walk above must
        // leave no trace.
        seen.clear();
    }

    TTreeViewItem *root(int index) const { return tree.ItemByIndex(index); }
    // The texts in the demo tree are distinct, so the first match is the only one. Callers use the
    // result unchecked, so the text has to be one from demoWalk.
    TTreeViewItem *find(const String &text) const
    {
        for (TTreeViewItem *item : items)
            if (item->Text() == text)
                return item;
        return nullptr;
    }
    // Reads the marks item by item, which keeps the count independent of the check helpers under
    // test.
    int checkedCount() const
    {
        return int(std::count_if(items.begin(), items.end(), [](TTreeViewItem *i) { return i->IsChecked(); }));
    }
};

TEST(TreeViewHelpers, AnEmptyTreeHasNoItems)
{
    TTreeView tree(nullptr);
    EXPECT_EQ(CountTreeItems(&tree), 0);
    EXPECT_EQ(CountTreeItems(nullptr), 0);
    EXPECT_EQ(CountChildItems(nullptr), 0);
    EXPECT_EQ(CheckAllItems(&tree), 0);
    EXPECT_EQ(InvertItemChecks(nullptr), 0);
    // There is no fixture here to empty the list.
    seen.clear();
    EXPECT_EQ(ForEachTreeItem(&tree, record), 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TreeViewNoOp(), 0);
}

TEST_F(DemoTree, HoldsEighteenItemsInTheirOrder)
{
    EXPECT_EQ(CountTreeItems(&tree), 18);
    // Count sees the top level only, while CountChildItems goes down the whole branch: 2 roots + 7
    // + 9 gives the 18 above.
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(CountChildItems(root(0)), 7);
    EXPECT_EQ(CountChildItems(root(1)), 9);
    EXPECT_EQ(CountChildItems(find("Sub root 1:2")), 3);
    EXPECT_EQ(CountChildItems(find("Sub root 11:0")), 0);
    std::vector<String> texts;
    for (TTreeViewItem *item : items)
        texts.push_back(item->Text());
    EXPECT_EQ(texts, demoWalk);
    EXPECT_EQ(find("Sub root 21:1")->Parent(), find("Sub root 2:1"));
    EXPECT_EQ(find("Sub root 23:0")->Parent(), find("Sub root 2:3"));
    for (TTreeViewItem *item : items) {
        // Nested items too belong to the tree, not to their parent item.
        EXPECT_EQ(item->Owner(), &tree) << item->Text().toStdString();
        EXPECT_EQ(item->IsExpanded(), item->Text().startsWith("Root")) << item->Text().toStdString();
    }
}

TEST_F(DemoTree, ForEachChildItemWalksTheBranchBelowAnItem)
{
    ForEachChildItem(root(1), record);
    // The starting item, entry 8, is not reported itself.
    EXPECT_EQ(textsOf(seen), std::vector<String>(demoWalk.begin() + 9, demoWalk.end()));
    seen.clear();
    // A leaf has nothing below it, and a null callback is accepted, so neither call records
    // anything.
    ForEachChildItem(find("Sub root 11:1"), record);
    ForEachChildItem(root(0), nullptr);
    EXPECT_TRUE(seen.empty());
}

// Each rule as a table: the new mark for an item that is (unchecked,
// unselected), (checked, unselected), (unchecked, selected), (checked, selected).
struct RuleCase {
    const char *Name;
    int32 (*Apply)(TCustomTreeView *);
    bool After[4];
};

TEST_F(DemoTree, CheckRulesSeeEachItemsOwnMarkAndSelection)
{
    // In the CheckUnselectedItems row the unselected pair ends up checked, while the selected pair
    // keeps its marks, false and true.
    const RuleCase cases[] = {
        {"CheckAllItems", CheckAllItems, {true, true, true, true}},
        {"CheckSelectedItems", CheckSelectedItems, {false, true, true, true}},
        {"CheckUnselectedItems", CheckUnselectedItems, {true, true, false, true}},
        {"UncheckAllItems", UncheckAllItems, {false, false, false, false}},
        {"UncheckSelectedItems", UncheckSelectedItems, {false, true, false, false}},
        {"UncheckUnselectedItems", UncheckUnselectedItems, {false, false, false, true}},
        {"InvertItemChecks", InvertItemChecks, {true, false, true, false}},
    };
    // The loop below selects several items at once.
    tree.SetMultiSelect(true);
    for (const RuleCase &c : cases) {
        // Every combination on every level, the third included.
        for (size_t i = 0; i < items.size(); ++i) {
            // The low bit of i gives the mark and the next bit the selection, so i % 4 is the
            // column in After. Item 6 is unchecked and selected, column 2. Setting both for each
            // rule removes what the previous rule left.
            items[i]->SetIsChecked(i % 2 == 1);
            items[i]->SetIsSelected(i / 2 % 2 == 1);
        }
        EXPECT_EQ(c.Apply(&tree), 0) << c.Name;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->IsChecked(), c.After[i % 4]) << c.Name << " " << items[i]->Text().toStdString();
    }
}

TEST_F(DemoTree, CheckingAllReachesEveryLevelAndInvertingTwiceRestores)
{
    CheckAllItems(&tree);
    EXPECT_EQ(checkedCount(), 18);
    UncheckAllItems(&tree);
    EXPECT_EQ(checkedCount(), 0);
    find("Sub root 23:1")->SetIsChecked(true);
    root(0)->SetIsChecked(true);
    InvertItemChecks(&tree);
    // Two of the 18 items were checked, so inverting leaves 16.
    EXPECT_EQ(checkedCount(), 16);
    EXPECT_FALSE(find("Sub root 23:1")->IsChecked());
    InvertItemChecks(&tree);
    EXPECT_EQ(checkedCount(), 2);
    EXPECT_TRUE(find("Sub root 23:1")->IsChecked());
    EXPECT_TRUE(root(0)->IsChecked());
}

TEST_F(DemoTree, CheckSelectedWithoutASelectionChangesNothing)
{
    // The one mark is there to be lost: a rule that ignored the selection would change the count
    // or this item.
    find("Sub root 2:2")->SetIsChecked(true);
    EXPECT_EQ(CheckSelectedItems(&tree), 0);
    EXPECT_EQ(UncheckSelectedItems(&tree), 0);
    EXPECT_EQ(checkedCount(), 1);
    EXPECT_TRUE(find("Sub root 2:2")->IsChecked());
}

TEST_F(DemoTree, TagObjectsAreHandedOverOnceAndCleared)
{
    TObject deep, top, middle;
    find("Sub root 11:1")->SetTagObject(&deep); // its parent carries nothing
    root(1)->SetTagObject(&top);
    find("Sub root 2:3")->SetTagObject(&middle);
    EXPECT_EQ(ReleaseTagObjects(&tree, record), 0);
    // Walk order, entries 5, 8 and 14, not the order of the tree's levels.
    EXPECT_EQ(seen, (std::vector<Pointer>{&deep, &top, &middle}));
    for (TTreeViewItem *item : items)
        EXPECT_EQ(item->TagObject(), nullptr);
    seen.clear();
    EXPECT_EQ(ReleaseTagObjects(&tree, record), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(DemoTree, ReleaseChildTagObjectsLeavesTheItemItself)
{
    TObject own, below, elsewhere;
    root(0)->SetTagObject(&own);
    find("Sub root 11:2")->SetTagObject(&below);
    find("Sub root 2:0")->SetTagObject(&elsewhere);
    ReleaseChildTagObjects(root(0), record);
    EXPECT_EQ(seen, std::vector<Pointer>{&below});
    EXPECT_EQ(root(0)->TagObject(), &own);
    EXPECT_EQ(find("Sub root 2:0")->TagObject(), &elsewhere);
    // Without a callback nobody would receive the objects, so they stay attached.
    ReleaseTagObjects(&tree, nullptr);
    EXPECT_EQ(root(0)->TagObject(), &own);
}

TEST(TreeViewHelpers, AddNumberedItemsAppendsOwnedItemsInOrder)
{
    TTreeView tree(nullptr);
    AddNumberedItems(&tree, 0);
    AddNumberedItems(&tree, -2);
    EXPECT_EQ(tree.Count(), 0);
    AddNumberedItems(&tree, 3);
    ASSERT_EQ(tree.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.ItemByIndex(i)->Text(), "Item " + String::number(i));
        EXPECT_EQ(tree.ItemByIndex(i)->Owner(), &tree);
    }
    TTreeViewItem *first = tree.ItemByIndex(0);
    // Items added below an item are owned by that item, not by the tree, and their numbering
    // starts at 0 again.
    AddNumberedItems(first, 2);
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(first->ItemByIndex(1)->Text(), "Item 1");
    EXPECT_EQ(first->ItemByIndex(1)->Owner(), first);
    EXPECT_EQ(CountTreeItems(&tree), 5);
    AddNumberedItems(nullptr, 3);
}
} // namespace
