#pragma once
// Helpers for the tree view: counting its items, setting their check marks
// by a rule, calling a function for every item or every attached object,
// and filling a tree with numbered items or a sample tree. "Every item"
// means the items of all levels; a walk goes depth first in index order and
// takes an item before its children. A null tree view or item counts as one
// without items; a null callback is never called. UI thread only.
#include "platform/fmx/treeview.h"

// Called with an item, or with the object attached to one.
using TTreeCallback = void (*)(Pointer);

// The items of the tree at all levels.
int32 CountTreeItems(TCustomTreeView *treeView);
// The items below item at all levels, item itself not counted.
int32 CountChildItems(TTreeViewItem *item);

// Each sets IsChecked of the items its rule picks and leaves the others
// untouched; InvertItemChecks sets every item. All return 0.
int32 CheckAllItems(TCustomTreeView *treeView);
int32 CheckSelectedItems(TCustomTreeView *treeView);
int32 CheckUnselectedItems(TCustomTreeView *treeView);
int32 UncheckAllItems(TCustomTreeView *treeView);
int32 UncheckSelectedItems(TCustomTreeView *treeView);
int32 UncheckUnselectedItems(TCustomTreeView *treeView);
int32 InvertItemChecks(TCustomTreeView *treeView);

// Calls callback with every item in walk order; the first returns 0.
int32 ForEachTreeItem(TCustomTreeView *treeView, TTreeCallback callback);
void ForEachChildItem(TTreeViewItem *item, TTreeCallback callback);

// For every item with a TagObject, in walk order: calls callback with the
// object, then clears the item's TagObject, so no object is handed over
// twice. The first returns 0.
int32 ReleaseTagObjects(TCustomTreeView *treeView, TTreeCallback callback);
void ReleaseChildTagObjects(TTreeViewItem *item, TTreeCallback callback);

// Adds count items "Item 0", "Item 1", ... to parent, each owned by parent.
void AddNumberedItems(TFmxObject *parent, int32 count);
// Adds the sample tree to parent: "Root 1" with four and "Root 2" with five
// sub-items, some with sub-items of their own, 18 items in all, each owned
// by parent; both roots are expanded.
void FillDemoTree(TFmxObject *parent);

// Does nothing; returns 0.
int32 TreeViewNoOp();
