#pragma once
// The drop-down list (TComboBox) and the entries that it and the combo
// edit offer.
#include <functional>
#include <memory>

#include "platform/fmx/controls.h"
#include "platform/rtl/classes.h"

class QComboBox;

// The entries of a drop-down list: a string list that tells its control of
// every change.
class TListItems : public TStringList {
public:
    explicit TListItems(std::function<void()> changed) : FChanged(std::move(changed)) {}

    void SetStrings(int32 index, const String &text) override;
    void Insert(int32 index, const String &text) override;
    void Delete(int32 index) override;
    void Clear() override;

    // Puts the entries into a Qt combo box unless it holds them already;
    // an item height above 0 sets the height of each entry.
    void MirrorInto(QComboBox &combo, Single itemHeight) const;

private:
    std::function<void()> FChanged;
};

// A list of entries of which the user picks one (no typing).
class TComboBox : public TStyledControl {
    FMX_CLASS(TComboBox)

public:
    // 100 x 22, can take the focus, 8 entries shown when dropped down.
    explicit TComboBox(TComponent *owner);
    ~TComboBox() override;

    TStrings *Items() const { return FItems.get(); }
    int Count() const { return FItems->Count(); }
    // The chosen entry, -1 for none; an index outside the entries is -1.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count);
    // 0: the platform's height.
    Single ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Single height);
    // No entries, none chosen.
    void Clear();

    // After every change of ItemIndex, by the user or by code.
    TNotifyEvent OnChange;

protected:
    void Loaded() override;
    void PresentationCreated() override;
    void UpdatePresentation() override;

private:
    QComboBox *Combo();
    void ItemsChanged();
    void ChangeItemIndex(int index);

    std::unique_ptr<TListItems> FItems;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    Single FItemHeight = 0;
};
