/*
 * An edit with a drop-down list, shown as an editable QComboBox. FItems, FItemIndex and the text
 * are held here and mirrored into the combo by UpdatePresentation; a choice in the combo comes
 * back through SetItemIndex, which sets the text. During loading the index is only stored, and
 * Loaded settles it once the entries are there.
 */
#include "platform/fmx/comboedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/fmx/presentation.h"

namespace {
// Typing neither completes from the entries nor adds the text to them.
QComboBox *newComboEdit()
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    return combo;
}

const bool registered = RegisterPresentation("ComboEdit-style", newComboEdit);
} // namespace

FMX_REGISTER_CLASS(TComboEdit, TCustomEdit, [](TPublisher<TComboEdit> &p) {
    p.Property("DropDownCount", &TComboEdit::DropDownCount, &TComboEdit::SetDropDownCount);
    p.Property("ItemHeight", &TComboEdit::ItemHeight, &TComboEdit::SetItemHeight);
    p.Property("ItemIndex", &TComboEdit::ItemIndex, &TComboEdit::SetItemIndex);
    p.Property("Items", &TComboEdit::Items);
});

TComboEdit::TComboEdit(TComponent *owner)
    : TCustomEdit(owner), FItems(std::make_unique<TListItems>([this] { ItemsChanged(); }))
{
}

TComboEdit::~TComboEdit()
{
    // Called here while FItems and the other members still exist; a base destructor would run
    // after they are gone.
    Destroying();
}

void TComboEdit::SetItemIndex(int index)
{
    // While loading the entries may come later; Loaded checks the index.
    if (IsLoading()) {
        FItemIndex = index;
        return;
    }
    // An index outside the entries becomes -1: with three entries 2 is kept and 3 is not. The text
    // is left as it was in that case.
    FItemIndex = index >= -1 && index < Count() ? index : -1;
    if (FItemIndex >= 0 && FItems->Strings(FItemIndex) != Text())
        SetText(FItems->Strings(FItemIndex));
    else if (HasPresentation())
        UpdatePresentation();
}

void TComboEdit::SetDropDownCount(int count)
{
    FDropDownCount = std::max(count, 1);
    if (HasPresentation())
        UpdatePresentation();
}

void TComboEdit::SetItemHeight(Single height)
{
    FItemHeight = std::max<Single>(height, 0);
    if (HasPresentation())
        UpdatePresentation();
}

void TComboEdit::Clear()
{
    FItems->Clear();
    SetText("");
}

QLineEdit *TComboEdit::Editor()
{
    QComboBox *combo = Combo();
    // Null as long as there is no combo, so callers have to check.
    return combo ? combo->lineEdit() : nullptr;
}

void TComboEdit::Loaded()
{
    // The entries are complete now. A valid index overrides any text that was loaded, a bad one
    // falls back to -1.
    if (FItemIndex < -1 || FItemIndex >= Count())
        FItemIndex = -1;
    else if (FItemIndex >= 0)
        SetText(FItems->Strings(FItemIndex));
    TCustomEdit::Loaded();
    if (HasPresentation())
        UpdatePresentation();
}

QComboBox *TComboEdit::Combo()
{
    return qobject_cast<QComboBox *>(Presentation());
}

void TComboEdit::PresentationCreated()
{
    TCustomEdit::PresentationCreated();
    QComboBox *combo = Combo();
    if (QLineEdit *editor = Editor())
        TrackInput(editor);
    // Qt emits activated only for a choice made by the user, so setting the index from code does
    // not come back here. With the combo as context, the connection ends when the combo does.
    QObject::connect(combo, &QComboBox::activated, combo, [this](int index) {
        GuardEvent([&] {
            if (!IsDestroying())
                SetItemIndex(index);
        });
    });
}

// The combo's index moves its editor's text, so the text goes in last.
void TComboEdit::UpdatePresentation()
{
    if (QComboBox *combo = Combo()) {
        // Refilling the entries and moving the index would otherwise emit the combo's signals as
        // if its selection had changed.
        const QSignalBlocker blocker(combo);
        FItems->MirrorInto(*combo, FItemHeight);
        combo->setCurrentIndex(FItemIndex);
        combo->setMaxVisibleItems(FDropDownCount);
    }
    TCustomEdit::UpdatePresentation();
}

void TComboEdit::ItemsChanged()
{
    // Covers a list that has shrunk: index 4 with four entries left becomes -1. The index is not
    // matched to the text again, so it keeps its number when entries move.
    if (!IsLoading() && FItemIndex >= Count())
        FItemIndex = -1;
    if (HasPresentation())
        UpdatePresentation();
}
