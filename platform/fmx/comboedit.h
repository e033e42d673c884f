#pragma once
// An edit with a drop-down list of entries: the user types a text or picks
// an entry, which becomes the text.
#include <memory>

#include "platform/fmx/edit.h"
#include "platform/fmx/listbox.h"

class QComboBox;

class TComboEdit : public TCustomEdit {
    FMX_CLASS(TComboEdit)

public:
    // 100 x 22, can take the focus, 8 entries shown when dropped down.
    explicit TComboEdit(TComponent *owner);
    ~TComboEdit() override;

    TStrings *Items() const { return FItems.get(); }
    int Count() const { return FItems->Count(); }
    // The chosen entry, -1 for none. Choosing an entry makes it the text
    // (with OnChangeTracking when the text changes); -1, and any index
    // outside the entries, leaves the text as it is. Typing keeps the index.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count);
    // 0: the platform's height.
    Single ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Single height);
    // No entries, none chosen, an empty text.
    void Clear();

protected:
    QLineEdit *Editor() override;
    void Loaded() override;
    void PresentationCreated() override;
    void UpdatePresentation() override;

private:
    QComboBox *Combo();
    void ItemsChanged();

    std::unique_ptr<TListItems> FItems;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    Single FItemHeight = 0;
};
