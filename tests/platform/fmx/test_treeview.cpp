/*
 * Checks a tree view's items on their own and then against the QTreeWidget that shows them. The
 * first tests use a tree that is never shown, so counts, indexes and selection have to hold
 * without a visible widget. The ShownTree fixture puts a small tree on a visible form and compares
 * both directions: changes by code must reach the nodes, and clicks and keys must reach the items.
 * Owner and parent are separate relations here, and the tests that move or delete items depend on
 * the difference.
 */
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "platform/fmx/forms.h"
#include "platform/fmx/treeview.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// The parent becomes the owner as well as the place in the tree. An item later moved elsewhere is
// therefore still deleted with the parent it was first added to.
TTreeViewItem *addItem(TFmxObject &parent, const String &text)
{
    auto *item = new TTreeViewItem(&parent);
    item->SetText(text);
    parent.AddObject(item);
    return item;
}

// The texts of the nodes below container, children in brackets.
String nodeTexts(const QTreeWidgetItem &container)
{
    QStringList parts;
    for (int i = 0; i < container.childCount(); ++i) {
        const QTreeWidgetItem &node = *container.child(i);
        // A node without children gets no brackets, so two levels read as "a(a1 a2) b".
        parts << node.text(0) + (node.childCount() ? "(" + nodeTexts(node) + ")" : String());
    }
    return parts.join(" ");
}

TEST(TTreeView, ItemsByIndexAtEachLevel)
{
    TTreeView tree(nullptr);
    TTreeViewItem *a = addItem(tree, "a");
    TTreeViewItem *b = addItem(tree, "b");
    TTreeViewItem *b1 = addItem(*b, "b1");
    auto *other = new TControl(&tree); // not an item: not counted
    other->SetParent(&tree);
    TTreeViewItem *c = addItem(tree, "c");
    // Only direct items count: b1 lies under b and is left out, as is the plain control. Indexes
    // skip that control too, so c is at 2 although it is the fourth child.
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.ItemByIndex(0), a);
    EXPECT_EQ(tree.ItemByIndex(1), b);
    EXPECT_EQ(tree.ItemByIndex(2), c);
    // An index outside the range gives null and raises nothing, on the tree and on an item alike.
    EXPECT_EQ(tree.ItemByIndex(3), nullptr);
    EXPECT_EQ(tree.ItemByIndex(-1), nullptr);
    EXPECT_EQ(b->Count(), 1);
    EXPECT_EQ(b->ItemByIndex(0), b1);
    EXPECT_EQ(b->ItemByIndex(1), nullptr);
    EXPECT_EQ(b1->TreeView(), &tree);
    // Deleting an item takes it out of its parent's list, so b is empty before c moves in and c
    // gets index 0. The move also lowers the tree's count from 3 to 2.
    delete b1;
    EXPECT_EQ(b->Count(), 0);
    c->SetParent(b);
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(b->ItemByIndex(0), c);
}

TEST(TTreeView, OnlyOneItemIsSelectedUnlessMultiSelect)
{
    TTreeView tree(nullptr);
    TTreeViewItem *a = addItem(tree, "a");
    TTreeViewItem *a1 = addItem(*a, "a1");
    TTreeViewItem *b = addItem(tree, "b");
    a1->SetIsSelected(true);
    // The two items are on different levels, so the single selection holds for the whole tree and
    // not per parent.
    b->SetIsSelected(true);
    EXPECT_FALSE(a1->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // Switching the mode keeps b selected; a1 is then added to it, and its parent a stays
    // unselected.
    tree.SetMultiSelect(true);
    a1->SetIsSelected(true);
    EXPECT_TRUE(a1->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
}

// A shown tree view with two levels of items.
struct ShownTree : ::testing::Test {
    // The form has to be declared before the tree, which takes it as owner while the members are
    // initialised in order.
    TForm *form = TForm::CreateNew(nullptr);
    TTreeView *tree = new TTreeView(form);
    TTreeViewItem *a, *a1, *a2, *b;

    void SetUp() override
    {
        tree->SetParent(form);
        tree->SetBounds(0, 0, 300, 300);
        a = addItem(*tree, "a");
        a1 = addItem(*a, "a1");
        a2 = addItem(*a, "a2");
        b = addItem(*tree, "b");
        form->Show();
        // Item rectangles and mouse clicks need a window that is on screen. If this assertion
        // fails, the test body is skipped but TearDown still deletes the form.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    // Fetched anew on each call, because a change of control type replaces the widget; the result
    // is null if the presentation is no QTreeWidget.
    QTreeWidget *widget() const { return qobject_cast<QTreeWidget *>(tree->Presentation()); }
    // Without a child index it gives the top-level node, so node(0, 1) is a2 at first. Nodes are
    // found by position, and the same call can mean another item after a move.
    QTreeWidgetItem *node(int top, int child = -1) const
    {
        QTreeWidgetItem *n = widget()->topLevelItem(top);
        return child < 0 ? n : n->child(child);
    }
    // The rectangle is in viewport coordinates, which is why the clicks go to viewport() and not
    // to the widget.
    QPoint centreOf(QTreeWidgetItem *n) const { return widget()->visualItemRect(n).center(); }
};

TEST_F(ShownTree, TheWidgetMirrorsTheItems)
{
    ASSERT_NE(widget(), nullptr);
    EXPECT_EQ(nodeTexts(*widget()->invisibleRootItem()), "a(a1 a2) b");
    // Owned by the form and only placed under a, unlike a1 and a2.
    auto *a0 = new TTreeViewItem(form);
    a0->SetText("a0");
    a->InsertObject(0, a0);
    b->SetText("B");
    a2->SetParent(b);
    EXPECT_EQ(nodeTexts(*widget()->invisibleRootItem()), "a(a0 a1) B(a2)");
    // Inserting an item that is already in the tree moves it, with its children, and leaves no
    // second node behind.
    tree->InsertObject(0, b);
    EXPECT_EQ(nodeTexts(*widget()->invisibleRootItem()), "B(a2) a(a0 a1)");
    delete a; // and a2 with it, which a owns
    EXPECT_EQ(nodeTexts(*widget()->invisibleRootItem()), "B");
    EXPECT_EQ(tree->Count(), 1);
    EXPECT_EQ(b->Count(), 0);
}

TEST_F(ShownTree, StateByCodeReachesTheNodes)
{
    a->Expand();
    EXPECT_TRUE(node(0)->isExpanded());
    a2->SetIsSelected(true);
    EXPECT_TRUE(node(0, 1)->isSelected());
    // Without check boxes the role holds no value at all, since even an unchecked state would make
    // Qt draw a box.
    EXPECT_EQ(node(0, 1)->data(0, Qt::CheckStateRole), QVariant());
    tree->SetShowCheckboxes(true);
    a1->SetIsChecked(true);
    EXPECT_EQ(node(0, 0)->checkState(0), Qt::Checked);
    EXPECT_EQ(node(0, 1)->checkState(0), Qt::Unchecked);
    // A node put back in another place keeps showing its item's state.
    tree->InsertObject(0, b);
    // Putting b first moves a to index 1. Qt keeps expansion and selection in the view and not in
    // the node, so they are lost when a node is taken out and have to be set again.
    EXPECT_TRUE(node(1)->isExpanded());
    EXPECT_TRUE(node(1, 1)->isSelected());
    EXPECT_EQ(node(1, 0)->checkState(0), Qt::Checked);
    a->Collapse();
    EXPECT_FALSE(node(1)->isExpanded());
}

TEST_F(ShownTree, TheUserSelectsChecksAndExpands)
{
    tree->SetShowCheckboxes(true);
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, {}, centreOf(node(1)));
    EXPECT_TRUE(b->IsSelected());
    // The key acts on the current node, which the click before it made b.
    QTest::keyClick(widget(), Qt::Key_Space);
    EXPECT_TRUE(b->IsChecked());
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, {}, centreOf(node(0)));
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    // Right opens and Left closes the current node, now a; the item must follow what the widget
    // did.
    QTest::keyClick(widget(), Qt::Key_Right);
    EXPECT_TRUE(a->IsExpanded());
    QTest::keyClick(widget(), Qt::Key_Left);
    EXPECT_FALSE(a->IsExpanded());
}

TEST_F(ShownTree, ANewWidgetShowsTheWholeTree)
{
    a->Expand();
    a1->SetIsChecked(true);
    tree->SetShowCheckboxes(true);
    // The type change gives the tree a new widget, which has to be filled from the items alone. a1
    // was checked before the boxes were shown, so the item must have kept that state.
    tree->SetControlType(TControlType::Platform);
    EXPECT_EQ(nodeTexts(*widget()->invisibleRootItem()), "a(a1 a2) b");
    EXPECT_TRUE(node(0)->isExpanded());
    EXPECT_EQ(node(0, 0)->checkState(0), Qt::Checked);
}

TEST(TTreeView, ItemsAndTreeGoInEitherOrder)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *tree = new TTreeView(form);
    tree->SetParent(form);
    TTreeViewItem *kept = addItem(*tree, "kept");
    addItem(*kept, "child");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    // Has no owner, only a parent, so it must outlive kept and lose its parent pointer when kept
    // is deleted.
    auto *loose = new TTreeViewItem(nullptr);
    loose->SetText("loose");
    kept->AddObject(loose);
    delete tree; // the items it owns go with it
    // The form owned the tree and must have forgotten it by now, or it would be deleted twice.
    delete form;
    EXPECT_EQ(loose->Parent(), nullptr);
    delete loose;
}
} // namespace
