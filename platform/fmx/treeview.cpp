/*
 * Keeps a tree of items and a QTreeWidget in step, in both directions. A change to an item climbs
 * the parents to the enclosing tree view, which finds the matching node through a hash from item
 * to node. What the user does arrives as Qt signals and goes through the same item setters as a
 * change by the program. Updates from the items run with the widget's signals blocked, so they do
 * not come back as user input, and setters that return early on an unchanged value end the round
 * trip.
 */
#include "platform/fmx/treeview.h"

#include <QHash>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <vector>

#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TTreeViewItem, TFmxObject, [](TPublisher<TTreeViewItem> &p) {
    p.Property("IsChecked", &TTreeViewItem::IsChecked, &TTreeViewItem::SetIsChecked);
    p.Property("IsExpanded", &TTreeViewItem::IsExpanded, &TTreeViewItem::SetIsExpanded);
    p.Property("IsSelected", &TTreeViewItem::IsSelected, &TTreeViewItem::SetIsSelected);
    p.Property("Text", &TTreeViewItem::Text, &TTreeViewItem::SetText);
});

FMX_REGISTER_CLASS(TCustomTreeView, TStyledControl, [](TPublisher<TCustomTreeView> &p) {
    p.Property("MultiSelect", &TCustomTreeView::MultiSelect, &TCustomTreeView::SetMultiSelect);
    p.Property("ShowCheckboxes", &TCustomTreeView::ShowCheckboxes, &TCustomTreeView::SetShowCheckboxes);
});

FMX_REGISTER_CLASS(TTreeView, TCustomTreeView);

namespace {
// The child items of a tree view or an item.
std::vector<TTreeViewItem *> itemsOf(const TFmxObject &parent)
{
    // A parent that is neither an item nor a tree view gives an empty list.
    std::vector<TTreeViewItem *> items;
    if (auto *item = dynamic_cast<const TTreeViewItem *>(&parent))
        for (int i = 0; i < item->Count(); ++i)
            items.push_back(item->ItemByIndex(i));
    else if (auto *view = dynamic_cast<const TCustomTreeView *>(&parent))
        for (int i = 0; i < view->Count(); ++i)
            items.push_back(view->ItemByIndex(i));
    return items;
}

// Visits depth first, an item before its children. The loop runs over a copied list, so a visit
// may make the cached lists gather again, but it must not destroy an item still to come.
void forEachItem(const TFmxObject &parent, const std::function<void(TTreeViewItem &)> &visit)
{
    for (TTreeViewItem *item : itemsOf(parent)) {
        visit(*item);
        forEachItem(*item, visit);
    }
}

// One node per item of the tree, each carrying its item. The tree view
// clears View when it goes before its widget.
class TreeWidget : public QTreeWidget {
public:
    TreeWidget()
    {
        setHeaderHidden(true);
        setColumnCount(1);
    }

    TCustomTreeView *View = nullptr;

    static TTreeViewItem &ItemOf(const QTreeWidgetItem &node)
    {
        // The cast has to name the type Build stored, TTreeViewItem, because a void pointer
        // carries no type to convert from.
        return *static_cast<TTreeViewItem *>(node.data(0, Qt::UserRole).value<void *>());
    }

    void Rebuild()
    {
        // The hash goes first because clear deletes the nodes it points to. With it empty, Sync
        // builds every item anew. View must be set by now.
        FNodes.clear();
        clear();
        Sync(*View);
    }

    // Brings the nodes below parent's node in line with its child items.
    void Sync(const TFmxObject &parent)
    {
        // An item without a node of its own has nowhere to put its children; Build adds them when
        // that item gets its node.
        QTreeWidgetItem *container = ContainerOf(parent);
        if (!container)
            return;
        // Runs backwards because Drop shortens the list. Nodes of items that left must go before
        // the second loop, which compares positions.
        for (int i = container->childCount() - 1; i >= 0; --i)
            if (ItemOf(*container->child(i)).Parent() != &parent)
                Drop(container->child(i));
        const std::vector<TTreeViewItem *> items = itemsOf(parent);
        for (int i = 0; i < int(items.size()); ++i) {
            QTreeWidgetItem *node = FNodes.value(items[size_t(i)]);
            if (!node)
                Build(*items[size_t(i)], *container, i);
            else if (container->child(i) != node) {
                // Positions before i are already right, so the node sits further down in this
                // container. With nodes A B C and items C A B, step 0 moves C to the front, and A
                // and B then match without a move.
                container->removeChild(node);
                container->insertChild(i, node);
                MirrorTree(*node);
            }
        }
    }

    void MirrorItem(const TTreeViewItem &item)
    {
        if (QTreeWidgetItem *node = FNodes.value(&item))
            Mirror(item, *node);
    }

private:
    QTreeWidgetItem *ContainerOf(const TFmxObject &parent) const
    {
        if (auto *item = dynamic_cast<const TTreeViewItem *>(&parent))
            return FNodes.value(item);
        return invisibleRootItem();
    }

    void Build(TTreeViewItem &item, QTreeWidgetItem &container, int index)
    {
        auto *node = new QTreeWidgetItem;
        node->setData(0, Qt::UserRole, QVariant::fromValue<void *>(&item));
        // The node joins the widget before Mirror runs, since selection and expansion are kept by
        // the widget and setting them on a loose node has no effect.
        container.insertChild(index, node);
        FNodes.insert(&item, node);
        const std::vector<TTreeViewItem *> children = itemsOf(item);
        for (int i = 0; i < int(children.size()); ++i)
            Build(*children[size_t(i)], *node, i);
        // Expanding takes effect once the children are there.
        Mirror(item, *node);
    }

    void Drop(QTreeWidgetItem *node)
    {
        // Deleting a node deletes the nodes below it too, so the whole branch leaves the hash
        // first; otherwise later lookups would find freed nodes.
        Forget(*node);
        delete node;
    }

    void Forget(const QTreeWidgetItem &node)
    {
        FNodes.remove(&ItemOf(node));
        for (int i = 0; i < node.childCount(); ++i)
            Forget(*node.child(i));
    }

    // A node taken out and put back loses its selection and expansion.
    void MirrorTree(QTreeWidgetItem &node)
    {
        Mirror(ItemOf(node), node);
        for (int i = 0; i < node.childCount(); ++i)
            MirrorTree(*node.child(i));
    }

    void Mirror(const TTreeViewItem &item, QTreeWidgetItem &node)
    {
        node.setText(0, item.Text());
        if (View->ShowCheckboxes()) {
            node.setFlags(node.flags() | Qt::ItemIsUserCheckable);
            node.setCheckState(0, item.IsChecked() ? Qt::Checked : Qt::Unchecked);
        } else {
            node.setFlags(node.flags() & ~Qt::ItemIsUserCheckable);
            // Clearing the check state is what removes the box; without the flag alone it would
            // still be drawn, only not respond to clicks.
            node.setData(0, Qt::CheckStateRole, QVariant());
        }
        node.setSelected(item.IsSelected());
        node.setExpanded(item.IsExpanded());
    }

    QHash<const TTreeViewItem *, QTreeWidgetItem *> FNodes;
};

TreeWidget *treeWidgetOf(TCustomTreeView &view)
{
    // Null without a presentation, and also when a widget of another class presents the view.
    return view.HasPresentation() ? dynamic_cast<TreeWidget *>(view.Presentation()) : nullptr;
}

// Runs what the user did to the tree while its view is alive.
void onUserInput(TreeWidget *widget, const std::function<void()> &handler)
{
    if (widget->View)
        GuardEvent(handler);
}

const bool registered = RegisterPresentation("TreeView-style", [] { return new TreeWidget; });
} // namespace

TTreeViewItem *TTreeViewItems::ItemByIndex(const TFmxObject &parent, int index) const
{
    const std::vector<TTreeViewItem *> &items = Of(parent);
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : nullptr;
}

const std::vector<TTreeViewItem *> &TTreeViewItems::Of(const TFmxObject &parent) const
{
    // Children of other classes are skipped, so indexes count items only: with children item A, a
    // label and item B, Count is 2 and ItemByIndex(1) is B. The returned reference shows new
    // contents after the next gathering.
    if (!FGathered) {
        FItems.clear();
        for (int i = 0; i < parent.ChildrenCount(); ++i)
            if (auto *item = dynamic_cast<TTreeViewItem *>(parent.Children(i)))
                FItems.push_back(item);
        FGathered = true;
    }
    return FItems;
}

TTreeViewItem::TTreeViewItem(TComponent *owner)
    : TFmxObject(owner)
{
}

// Leaving the parent here, while this is still an item, takes the nodes of
// the whole branch out of the tree view.
TTreeViewItem::~TTreeViewItem()
{
    Destroying();
    SetParent(nullptr);
}

void TTreeViewItem::SetText(const String &text)
{
    if (text == FText)
        return;
    FText = text;
    Mirror();
}

void TTreeViewItem::SetIsChecked(bool checked)
{
    if (checked == FIsChecked)
        return;
    FIsChecked = checked;
    Mirror();
}

void TTreeViewItem::SetIsSelected(bool selected)
{
    if (selected == FIsSelected)
        return;
    FIsSelected = selected;
    // The item is marked before the others are cleared, and its node is mirrored last. The calls
    // DeselectAllBut makes pass false, so they do not start another round of deselecting.
    TCustomTreeView *view = TreeView();
    if (selected && view && !view->MultiSelect())
        view->DeselectAllBut(*this);
    Mirror();
}

void TTreeViewItem::SetIsExpanded(bool expanded)
{
    if (expanded == FIsExpanded)
        return;
    FIsExpanded = expanded;
    Mirror();
}

TCustomTreeView *TTreeViewItem::TreeView() const
{
    for (TFmxObject *p = Parent(); p; p = p->Parent())
        if (auto *view = dynamic_cast<TCustomTreeView *>(p))
            return view;
    return nullptr;
}

void TTreeViewItem::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    // The cached list must be dropped before ItemsChanged, because Sync reads the children through
    // it.
    FItems.Changed();
    if (TCustomTreeView *view = TreeView())
        view->ItemsChanged(*this);
}

void TTreeViewItem::Mirror()
{
    // Outside a tree view there is nothing to update; Build reads the item's state when it gets a
    // node.
    if (TCustomTreeView *view = TreeView())
        view->ItemChanged(*this);
}

TCustomTreeView::TCustomTreeView(TComponent *owner)
    : TStyledControl(owner)
{
    SetCanFocus(true);
}

TCustomTreeView::~TCustomTreeView()
{
    Destroying();
    if (TreeWidget *widget = treeWidgetOf(*this))
        widget->View = nullptr;
}

void TCustomTreeView::SetShowCheckboxes(bool show)
{
    if (show == FShowCheckboxes)
        return;
    // The check box is part of each node, so the change needs a full update, which rebuilds them
    // all.
    FShowCheckboxes = show;
    if (HasPresentation())
        UpdatePresentation();
}

void TCustomTreeView::SetMultiSelect(bool multiSelect)
{
    if (multiSelect == FMultiSelect)
        return;
    FMultiSelect = multiSelect;
    if (HasPresentation())
        UpdatePresentation();
}

void TCustomTreeView::ChildrenChanged()
{
    TStyledControl::ChildrenChanged();
    FItems.Changed();
    ItemsChanged(*this);
}

void TCustomTreeView::ItemsChanged(TFmxObject &parent)
{
    // A view being destroyed leaves its widget alone while its items go.
    TreeWidget *widget = IsDestroying() ? nullptr : treeWidgetOf(*this);
    if (!widget)
        return;
    // Removing or selecting nodes would otherwise emit itemSelectionChanged, and its handler would
    // copy the half-updated selection into the items.
    const QSignalBlocker blocker(widget);
    widget->Sync(parent);
}

void TCustomTreeView::ItemChanged(const TTreeViewItem &item)
{
    TreeWidget *widget = IsDestroying() ? nullptr : treeWidgetOf(*this);
    if (!widget)
        return;
    const QSignalBlocker blocker(widget);
    widget->MirrorItem(item);
}

void TCustomTreeView::DeselectAllBut(const TTreeViewItem &selected)
{
    forEachItem(*this, [&](TTreeViewItem &item) {
        if (&item != &selected)
            item.SetIsSelected(false);
    });
}

void TCustomTreeView::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    auto *widget = dynamic_cast<TreeWidget *>(Presentation());
    if (!widget)
        return;
    // Mirror and Rebuild read View, so it must be set before the first update of the nodes. The
    // handlers below capture the widget, not the view, and go through this pointer, so clearing it
    // turns them off.
    widget->View = this;
    QObject::connect(widget, &QTreeWidget::itemChanged, widget, [widget](QTreeWidgetItem *node, int) {
        onUserInput(widget, [&] {
            // itemChanged reports any change of a node's data. Without check boxes a node reads as
            // unchecked, which would wipe the item's IsChecked.
            if (widget->View->ShowCheckboxes())
                TreeWidget::ItemOf(*node).SetIsChecked(node->checkState(0) == Qt::Checked);
        });
    });
    QObject::connect(widget, &QTreeWidget::itemSelectionChanged, widget, [widget] {
        onUserInput(widget, [&] {
            // The signal does not say which nodes changed, so all are compared. If the selection
            // moves from A up to B in single mode, B comes first and deselects A, and the later
            // call for A changes nothing.
            for (QTreeWidgetItemIterator it(widget); *it; ++it)
                TreeWidget::ItemOf(**it).SetIsSelected((*it)->isSelected());
        });
    });
    QObject::connect(widget, &QTreeWidget::itemExpanded, widget, [widget](QTreeWidgetItem *node) {
        onUserInput(widget, [&] { TreeWidget::ItemOf(*node).Expand(); });
    });
    QObject::connect(widget, &QTreeWidget::itemCollapsed, widget, [widget](QTreeWidgetItem *node) {
        onUserInput(widget, [&] { TreeWidget::ItemOf(*node).Collapse(); });
    });
}

void TCustomTreeView::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    TreeWidget *widget = treeWidgetOf(*this);
    if (!widget)
        return;
    const QSignalBlocker blocker(widget);
    widget->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Text, check mark, selection and expansion live in the items, so Mirror restores them on the
    // new nodes.
    widget->Rebuild();
}
