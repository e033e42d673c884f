/*
 * Counts, checks, visits and fills the items of a tree view. The public functions that read or
 * change existing items wrap their work in a visitor and hand it to walkTree for a whole tree or
 * to walkChildren for the part below one item. Check marks mostly go through applyCheckRule, which
 * turns a rule on the old mark and the selection into the new mark. The filling functions build
 * their items with addItem and addSubItems instead.
 */
#include "utility/treeviewhelpers.h"

#include <functional>

namespace {
using TItemVisit = std::function<void(TTreeViewItem &)>;

void walkChildren(TTreeViewItem *item, const TItemVisit &visit)
{
    if (!item)
        return;
    for (int i = 0; i < item->Count(); ++i) {
        // The child is used again after the visit, so a visitor must not delete it. Its own Count
        // is read only after that, so sub-items added by the visit are walked too.
        TTreeViewItem *child = item->ItemByIndex(i);
        visit(*child);
        walkChildren(child, visit);
    }
}

void walkTree(TCustomTreeView *treeView, const TItemVisit &visit)
{
    if (!treeView)
        return;
    // The top level needs its own loop because walkChildren starts from an item, not from the
    // view.
    for (int i = 0; i < treeView->Count(); ++i) {
        TTreeViewItem *item = treeView->ItemByIndex(i);
        visit(*item);
        walkChildren(item, visit);
    }
}

// Sets IsChecked of every item for which the rule gives a new mark; the
// rule sees the item's own check mark and selection.
int32 applyCheckRule(TCustomTreeView *treeView, const std::function<bool(bool checked, bool selected)> &rule)
{
    walkTree(treeView, [&](TTreeViewItem &item) {
        const bool checked = rule(item.IsChecked(), item.IsSelected());
        // A rule leaves an item alone by returning its old mark, and SetIsChecked is then not
        // called.
        if (checked != item.IsChecked())
            item.SetIsChecked(checked);
    });
    return 0;
}

TItemVisit callWithItem(TTreeCallback callback)
{
    // The callback is captured by value because the visitor outlives this call. It receives the
    // address of a TTreeViewItem as an untyped pointer and must cast it back to that type.
    return [callback](TTreeViewItem &item) { callback(&item); };
}

TItemVisit releaseTagObject(TTreeCallback callback)
{
    return [callback](TTreeViewItem &item) {
        if (TObject *object = item.TagObject()) {
            // Here the callback receives a TObject pointer, not the item. The tag is cleared only
            // after the callback returns, so a later walk skips this item.
            callback(object);
            item.SetTagObject(nullptr);
        }
    };
}

TTreeViewItem *addItem(TFmxObject &owner, TFmxObject &parent, const String &text)
{
    // The owner given to the constructor is responsible for freeing the item, while AddObject sets
    // its place in the tree; for a sub-item the two differ.
    auto *item = new TTreeViewItem(&owner);
    item->SetText(text);
    parent.AddObject(item);
    return item;
}

// Adds the sub-items "<prefix>0", "<prefix>1", ... up to count - 1.
void addSubItems(TFmxObject &owner, TFmxObject &parent, const String &prefix, int count,
                 const std::function<void(int index, TTreeViewItem &item)> &afterEach = nullptr)
{
    for (int i = 0; i < count; ++i) {
        TTreeViewItem *item = addItem(owner, parent, prefix + String::number(i));
        if (afterEach)
            afterEach(i, *item);
    }
}
} // namespace

int32 CountTreeItems(TCustomTreeView *treeView)
{
    int32 count = 0;
    walkTree(treeView, [&](TTreeViewItem &) { ++count; });
    return count;
}

int32 CountChildItems(TTreeViewItem *item)
{
    int32 count = 0;
    walkChildren(item, [&](TTreeViewItem &) { ++count; });
    return count;
}

int32 CheckAllItems(TCustomTreeView *treeView)
{
    return applyCheckRule(treeView, [](bool, bool) { return true; });
}

int32 CheckSelectedItems(TCustomTreeView *treeView)
{
    // An item already checked stays so even when it is not selected.
    return applyCheckRule(treeView, [](bool checked, bool selected) { return checked || selected; });
}

int32 CheckUnselectedItems(TCustomTreeView *treeView)
{
    return applyCheckRule(treeView, [](bool checked, bool selected) { return checked || !selected; });
}

int32 UncheckAllItems(TCustomTreeView *treeView)
{
    return applyCheckRule(treeView, [](bool, bool) { return false; });
}

int32 UncheckSelectedItems(TCustomTreeView *treeView)
{
    return applyCheckRule(treeView, [](bool checked, bool selected) { return checked && !selected; });
}

int32 UncheckUnselectedItems(TCustomTreeView *treeView)
{
    // An unchecked item stays unchecked even when selected, since both conditions must hold.
    return applyCheckRule(treeView, [](bool checked, bool selected) { return checked && selected; });
}

int32 InvertItemChecks(TCustomTreeView *treeView)
{
    walkTree(treeView, [](TTreeViewItem &item) { item.SetIsChecked(!item.IsChecked()); });
    return 0;
}

int32 ForEachTreeItem(TCustomTreeView *treeView, TTreeCallback callback)
{
    if (callback)
        walkTree(treeView, callWithItem(callback));
    return 0;
}

void ForEachChildItem(TTreeViewItem *item, TTreeCallback callback)
{
    if (callback)
        walkChildren(item, callWithItem(callback));
}

int32 ReleaseTagObjects(TCustomTreeView *treeView, TTreeCallback callback)
{
    if (callback)
        walkTree(treeView, releaseTagObject(callback));
    return 0;
}

void ReleaseChildTagObjects(TTreeViewItem *item, TTreeCallback callback)
{
    // The walk starts below item, so the object attached to item itself is kept.
    if (callback)
        walkChildren(item, releaseTagObject(callback));
}

void AddNumberedItems(TFmxObject *parent, int32 count)
{
    if (parent)
        addSubItems(*parent, *parent, "Item ", count);
}

void FillDemoTree(TFmxObject *parent)
{
    if (!parent)
        return;
    TTreeViewItem *root1 = addItem(*parent, *parent, "Root 1");
    // Only "Sub root 1:2" gets sub-items, "Sub root 11:0" to "Sub root 11:2", which makes 1 + 4 +
    // 3 = 8 items under this root, itself included.
    addSubItems(*parent, *root1, "Sub root 1:", 4, [&](int index, TTreeViewItem &item) {
        if (index == 2)
            addSubItems(*parent, item, "Sub root 11:", 3);
    });
    root1->Expand();
    TTreeViewItem *root2 = addItem(*parent, *parent, "Root 2");
    // Indexes 1 and 3 get two sub-items each, such as "Sub root 21:0" and "Sub root 23:0", so this
    // root accounts for 1 + 5 + 4 = 10 items.
    addSubItems(*parent, *root2, "Sub root 2:", 5, [&](int index, TTreeViewItem &item) {
        if (index == 1 || index == 3)
            addSubItems(*parent, item, "Sub root 2" + String::number(index) + ":", 2);
    });
    root2->Expand();
}

int32 TreeViewNoOp()
{
    return 0;
}
