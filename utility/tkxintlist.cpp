/*
 * Keeps 32-bit integers in Values, one heap block per number, and adds filling, resizing and
 * sorting on top. Element access goes through Values.At, whose null for a bad index becomes 0 on
 * reading and no change on writing. Another list given to MoveFrom or AppendList hands over its
 * blocks and ends empty.
 */
#include "utility/tkxintlist.h"

#include <algorithm>
#include <cstdlib>

int32 TKxIntList::Clear()
{
    return Values.Clear();
}

int32 TKxIntList::Add(int32 value)
{
    return Values.Add(value);
}

// Both ends are added, lowest first, whichever way round they come: (5, 3) adds 3, 4, 5.
int32 TKxIntList::AddRange(int32 a, int32 b)
{
    // 64-bit counter: the range may end at the largest int32.
    for (int64 value = std::min(a, b); value <= std::max(a, b); ++value)
        Add(int32(value));
    return 0;
}

int32 TKxIntList::GetValue(int32 index) const
{
    const int32 *value = Values.At(index);
    return value ? *value : 0;
}

int32 TKxIntList::SetCount(int32 count)
{
    if (count <= 0)
        return Clear();
    // Here count lies between 1 and Count() - 1, so it is an index that DeleteFrom accepts.
    if (count < Count())
        return Values.DeleteFrom(count);
    while (Count() < count)
        Add(0);
    return 0;
}

int32 TKxIntList::DeleteFrom(int32 index)
{
    return Values.DeleteFrom(index);
}

int32 TKxIntList::AddSequence(int32 count)
{
    for (int32 value = 0; value < count; ++value)
        Add(value);
    return 0;
}

int32 TKxIntList::Delete(int32 index)
{
    return Values.Delete(index);
}

int32 TKxIntList::IndexOf(int32 value) const
{
    return Values.IndexWhere([value](int32 element) { return element == value; });
}

int32 TKxIntList::Sort()
{
    return Values.ExchangeSort([](int32 atJ, int32 atI) { return atJ < atI; });
}

int32 TKxIntList::AddRandom(int32 count)
{
    for (int32 i = 0; i < count; ++i)
        Add(std::rand());
    return 0;
}

int32 TKxIntList::MoveFrom(TKxIntList &other)
{
    return Values.MoveFrom(other.Values);
}

int32 TKxIntList::SetValue(int32 index, int32 value)
{
    if (int32 *element = Values.At(index))
        *element = value;
    return 0;
}

int32 TKxIntList::AppendList(TKxIntList &other)
{
    return Values.AppendList(other.Values);
}

std::unique_ptr<TKxIntList> TKxIntList::Clone() const
{
    auto copy = std::make_unique<TKxIntList>();
    Values.CopyInto(copy->Values);
    return copy;
}
