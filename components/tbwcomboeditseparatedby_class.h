#pragma once
// A combo edit whose text holds several values separated by a one-character
// separator (";" at first), with a history of entered texts in its entries.
//
// Positions are 1-based. A separator position is one whose character, as a
// text, compares equal to the separator (AnsiCompareStr), so a separator of
// any other length never matches and the whole text is one value. A trailing
// separator ends the last value without opening an empty one:
//   'a;b;' holds 'a' and 'b', 'a;;b' holds 'a', '' and 'b'.
#include "components/tbwcomboedit_class.h"

class TbwComboEditSeparatedBy : public TbwComboEdit {
    FMX_CLASS(TbwComboEditSeparatedBy)

public:
    explicit TbwComboEditSeparatedBy(TComponent *owner);
    ~TbwComboEditSeparatedBy() override;

    const String &SeparatedBy() const { return FSeparator; }
    // Stores the separator and recounts.
    void SetSeparatedBy(const String &value);
    // The history grows to this many entries; 0 or less turns it off.
    int32 ItemsToRemember() const { return FItemsToRemember; }
    void SetItemsToRemember(int32 count) { FItemsToRemember = count; }
    // Sets a separator that compares unequal to the current one; returns 0.
    int32 ChangeSeparatedBy(const String &value);

    // The counts of the current text, computed.
    int32 CountSeparators() const;
    // From the cached separator count.
    int32 CountValues() const;
    // The counts cached at the last recount: on every change of the text
    // (through the change-tracking hook) and of the separator.
    int32 GetValueCount() const { return FValueCount; }
    int32 GetSeparatorCount() const { return FSeparatorCount; }

    // The value at index in the current text; "" for a negative index, an
    // empty text or a value that is not there.
    String GetValue(int32 index) const;
    // The position of separator number n (from 0), -1 when there is none.
    int32 SeparatorPosition(int32 n) const;
    int32 FindSeparator(int32 n) const;
    // Where the value at index starts: 0 for the first value, else the
    // position after its separator (the separator's own position when it
    // ends the text); -1 when there is no such separator.
    int32 ValueStartPosition(int32 index) const;
    // The first index below the cached value count whose value compares
    // equal, or -1.
    int32 IndexOfValue(const String &value) const;

    // These change the text (and through the hook the counts); each returns 0.
    int32 AppendValue(const String &value);
    int32 SetSeparatedText(const String &text);
    // A known entry is chosen where it stands; a new one goes to the top,
    // after the last entry has gone when the list is full.
    int32 AddToHistory(const String &value);
    // Takes the value at index out of the text together with the separator
    // that ends it; -1 when the text is empty or there is no such value.
    int32 DeleteValue(int32 index);

    // The change-tracking hook: recounts, then calls the handler the control
    // held when it was made.
    void DoChangeTracking(TObject *Sender);

private:
    // Whether the character at a 1-based position of text is a separator.
    bool IsSeparatorAt(const String &text, int32 position) const;
    void Recount();

    String FSeparator;
    int32 FItemsToRemember = 0;
    int32 FSeparatorCount = 0;
    int32 FValueCount = 0;
    TNotifyEvent FSavedChangeTracking;
};
