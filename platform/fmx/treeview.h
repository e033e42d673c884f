#pragma once
// The tree view and its items. An item is an object of the layer with a
// text, a check mark, a selection and an expanded state; items hang below
// the tree view or below other items through the Parent relation
// (AddObject), in child order. The tree view mirrors its whole tree into one
// QTreeWidget, and a check, selection or expansion by the user comes back
// into the items.
#include <vector>

#include "platform/fmx/controls.h"

class TCustomTreeView;
class TTreeViewItem;

// The child items of an object in child order, gathered again after its
// children changed.
class TTreeViewItems {
public:
    void Changed() { FGathered = false; }
    int Count(const TFmxObject &parent) const { return int(Of(parent).size()); }
    // Null outside 0 to Count - 1.
    TTreeViewItem *ItemByIndex(const TFmxObject &parent, int index) const;

private:
    const std::vector<TTreeViewItem *> &Of(const TFmxObject &parent) const;

    mutable std::vector<TTreeViewItem *> FItems;
    mutable bool FGathered = false;
};

class TTreeViewItem : public TFmxObject {
    FMX_CLASS(TTreeViewItem)

public:
    explicit TTreeViewItem(TComponent *owner);
    ~TTreeViewItem() override;

    const String &Text() const { return FText; }
    void SetText(const String &text);
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool checked);
    // Selecting an item of a tree view without MultiSelect deselects the others.
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool selected);
    bool IsExpanded() const { return FIsExpanded; }
    void SetIsExpanded(bool expanded);
    void Expand() { SetIsExpanded(true); }
    void Collapse() { SetIsExpanded(false); }

    // The child items; ItemByIndex gives null outside 0 to Count - 1.
    int Count() const { return FItems.Count(*this); }
    TTreeViewItem *ItemByIndex(int index) const { return FItems.ItemByIndex(*this, index); }
    // The tree view this item is in, at any depth, or null.
    TCustomTreeView *TreeView() const;

protected:
    void ChildrenChanged() override;

private:
    void Mirror();

    TTreeViewItems FItems;
    String FText;
    bool FIsChecked = false;
    bool FIsSelected = false;
    bool FIsExpanded = false;
};

class TCustomTreeView : public TStyledControl {
    FMX_CLASS(TCustomTreeView)

public:
    explicit TCustomTreeView(TComponent *owner);
    ~TCustomTreeView() override;

    // The top-level items; ItemByIndex gives null outside 0 to Count - 1.
    int Count() const { return FItems.Count(*this); }
    TTreeViewItem *ItemByIndex(int index) const { return FItems.ItemByIndex(*this, index); }

    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool show);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect);

protected:
    void ChildrenChanged() override;
    void PresentationCreated() override;
    void UpdatePresentation() override;

private:
    friend class TTreeViewItem;

    // After the items below parent came, went or moved.
    void ItemsChanged(TFmxObject &parent);
    void ItemChanged(const TTreeViewItem &item);
    void DeselectAllBut(const TTreeViewItem &selected);

    TTreeViewItems FItems;
    bool FShowCheckboxes = false;
    bool FMultiSelect = false;
};

class TTreeView : public TCustomTreeView {
    FMX_CLASS(TTreeView)

public:
    using TCustomTreeView::TCustomTreeView;
};
