#pragma once
// A list of 32-bit integers, each in a heap block of its own that the list owns.
#include "utility/tkxownedblocks.h"

class TKxIntList {
public:
    TKxIntList() = default;

    int32 Clear();
    int32 Add(int32 value);
    int32 AddRange(int32 a, int32 b);
    // 0 for an index outside 0..Count-1.
    int32 GetValue(int32 index) const;
    bool IsEmpty() const { return Values.IsEmpty(); }
    int32 Count() const { return Values.Count(); }
    int32 SetCount(int32 count);
    int32 DeleteFrom(int32 index);
    int32 AddSequence(int32 count);
    int32 Delete(int32 index);
    int32 IndexOf(int32 value) const;
    int32 Sort();
    int32 AddRandom(int32 count);
    // Given this list itself, changes nothing.
    int32 MoveFrom(TKxIntList &other);
    // Changes nothing for an index outside 0..Count-1.
    int32 SetValue(int32 index, int32 value);
    // Given this list itself, changes nothing.
    int32 AppendList(TKxIntList &other);
    std::unique_ptr<TKxIntList> Clone() const;

private:
    TKxOwnedBlocks<int32> Values;
};
