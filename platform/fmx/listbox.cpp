/*
 * Keeps a combo box's entries and current index and mirrors them into a QComboBox. Edits to the
 * list call back into ItemsChanged, which drops an index past the end or refreshes the widget. A
 * user's choice arrives through the activated signal and takes the same path as code, SetItemIndex
 * and then ChangeItemIndex, which raises OnChange. While loading, the index is stored unchecked
 * and Loaded settles it.
 */
#include "platform/fmx/listbox.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/fmx/presentation.h"

namespace {
// The entries' own item delegate honours the height each entry asks for.
QComboBox *newComboBox()
{
    auto *combo = new QComboBox;
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    return combo;
}

const bool registered = RegisterPresentation("ComboBox-style", newComboBox);
} // namespace

FMX_REGISTER_CLASS(TComboBox, TStyledControl, [](TPublisher<TComboBox> &p) {
    p.Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount);
    p.Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight);
    p.Property("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex);
    p.Property("Items", &TComboBox::Items);
    p.Event("OnChange", &TComboBox::OnChange);
});

void TListItems::SetStrings(int32 index, const String &text)
{
    TStringList::SetStrings(index, text);
    // Called after the base class has made the change, so that ItemsChanged sees the new entries
    // and count.
    FChanged();
}

void TListItems::Insert(int32 index, const String &text)
{
    TStringList::Insert(index, text);
    FChanged();
}

void TListItems::Delete(int32 index)
{
    TStringList::Delete(index);
    FChanged();
}

void TListItems::Clear()
{
    TStringList::Clear();
    FChanged();
}

void TListItems::MirrorInto(QComboBox &combo, Single itemHeight) const
{
    // The combo is refilled only when the count or a text differs, so a new index or height leaves
    // its entries in place.
    bool same = combo.count() == Count();
    for (int32 i = 0; same && i < Count(); ++i)
        same = combo.itemText(i) == Strings(i);
    if (!same) {
        combo.clear();
        for (int32 i = 0; i < Count(); ++i)
            combo.addItem(Strings(i));
    }
    // An invalid QVariant removes the size hint, so a height of 0 gives the entries back their
    // natural height.
    const QVariant height = itemHeight > 0 ? QVariant(QSize(0, qRound(itemHeight))) : QVariant();
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemData(i, height, Qt::SizeHintRole);
}

TComboBox::TComboBox(TComponent *owner)
    : TStyledControl(owner), FItems(std::make_unique<TListItems>([this] { ItemsChanged(); }))
{
    Size()->SetSize({100, 22});
    SetCanFocus(true);
}

TComboBox::~TComboBox()
{
    Destroying();
}

void TComboBox::SetItemIndex(int index)
{
    // While loading the entries may come later; Loaded checks the index.
    if (IsLoading()) {
        FItemIndex = index;
        return;
    }
    // With 3 entries, -1 to 2 are taken as they are, while 3 or -5 becomes -1, no choice.
    ChangeItemIndex(index >= -1 && index < Count() ? index : -1);
}

void TComboBox::SetDropDownCount(int count)
{
    FDropDownCount = std::max(count, 1);
    if (HasPresentation())
        UpdatePresentation();
}

void TComboBox::SetItemHeight(Single height)
{
    FItemHeight = std::max<Single>(height, 0);
    if (HasPresentation())
        UpdatePresentation();
}

void TComboBox::Clear()
{
    FItems->Clear();
}

void TComboBox::Loaded()
{
    // Assigned directly rather than through ChangeItemIndex, so correcting a loaded index does not
    // raise OnChange.
    if (FItemIndex < -1 || FItemIndex >= Count())
        FItemIndex = -1;
    TStyledControl::Loaded();
    if (HasPresentation())
        UpdatePresentation();
}

QComboBox *TComboBox::Combo()
{
    return qobject_cast<QComboBox *>(Presentation());
}

void TComboBox::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    QComboBox *combo = Combo();
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so mirroring the
    // index does not come back here.
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
        GuardEvent([&] {
            if (!IsDestroying())
                SetItemIndex(index);
        });
    });
}

void TComboBox::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    QComboBox *combo = Combo();
    const QSignalBlocker blocker(combo);
    FItems->MirrorInto(*combo, FItemHeight);
    // Must follow the entries: clearing the combo drops its own index, and an index beyond its
    // entries would not hold.
    combo->setCurrentIndex(FItemIndex);
    combo->setMaxVisibleItems(FDropDownCount);
}

void TComboBox::ItemsChanged()
{
    // With index 2 of 3 entries, deleting one leaves a count of 2, so the index becomes -1.
    if (!IsLoading() && FItemIndex >= Count())
        ChangeItemIndex(-1);
    else if (HasPresentation())
        UpdatePresentation();
}

void TComboBox::ChangeItemIndex(int index)
{
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    if (HasPresentation())
        UpdatePresentation();
    // Raised last, so that a handler finds the new index stored and already shown.
    if (!IsDestroying())
        OnChange(this);
}
