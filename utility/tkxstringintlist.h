#pragma once
// A list of text and 32-bit integer pairs; the list owns every item with its text.
#include "utility/tkxownedblocks.h"

struct TKxStringIntItem {
    String Text;
    int32 Number;
};

class TKxStringIntList {
public:
    TKxStringIntList() = default;
    TKxStringIntList(const String &text, int32 number);

    int32 Add(const String &text, int32 number);
    int32 Clear();
    // The empty text and 0 for an index outside 0..Count-1.
    String GetText(int32 index) const;
    int32 GetNumber(int32 index) const;
    bool IsEmpty() const { return Items.IsEmpty(); }
    int32 Count() const { return Items.Count(); }
    int32 Delete(int32 index);
    int32 Insert(int32 index, const String &text, int32 number);
    int32 Exchange(int32 i, int32 j);
    int32 SortByText();
    int32 SortByNumber();
    int32 IndexOfText(const String &text) const;
    int32 IndexOfNumber(int32 number) const;
    // Given this list itself, changes nothing.
    int32 MoveFrom(TKxStringIntList &other);
    // Given this list itself, changes nothing.
    int32 AppendList(TKxStringIntList &other);
    std::unique_ptr<TKxStringIntList> Clone() const;

private:
    TKxOwnedBlocks<TKxStringIntItem> Items;
};
