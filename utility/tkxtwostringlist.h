#pragma once
// A list of text pairs; the list owns every pair with both its texts.
#include "utility/tkxownedblocks.h"

class TStrings;

struct TKxTwoStringItem {
    String First;
    String Second;
};

class TKxTwoStringList {
public:
    TKxTwoStringList() = default;
    TKxTwoStringList(const String &first, const String &second);
    // One pair per line, split at the first separator; a line of two or more
    // characters whose first separator is its last character stays whole as
    // the first text.
    static std::unique_ptr<TKxTwoStringList> CreateFromLines(const TStrings &lines, WideChar separator);

    int32 Add(const String &first, const String &second);
    int32 Clear();
    // A selector of 1 chooses Second, any other value First. The getters give
    // the empty text for an index outside 0..Count-1.
    String GetString(int32 selector, int32 index) const;
    String GetFirst(int32 index) const;
    String GetSecond(int32 index) const;
    bool IsEmpty() const { return Items.IsEmpty(); }
    int32 Count() const { return Items.Count(); }
    int32 AddNumberPairs(int32 count);
    int32 Delete(int32 index);
    int32 Insert(int32 index, const String &first, const String &second);
    int32 Exchange(int32 i, int32 j);
    int32 SortByFirst();
    int32 SortBySecond();
    int32 IndexOfString(int32 selector, const String &text) const;
    int32 IndexOfFirst(const String &text) const;
    int32 IndexOfSecond(const String &text) const;
    // Given this list itself, changes nothing.
    int32 MoveFrom(TKxTwoStringList &other);
    // Given this list itself, changes nothing.
    int32 AppendList(TKxTwoStringList &other);
    std::unique_ptr<TKxTwoStringList> Clone() const;

private:
    static const String &Selected(const TKxTwoStringItem &item, int32 selector);
    void AddSplitLine(const String &line, WideChar separator);
    int32 SortBy(int32 selector);

    TKxOwnedBlocks<TKxTwoStringItem> Items;
};
