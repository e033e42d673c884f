#pragma once
// Test helpers for the linked list: items are the addresses of the letters
// 'a'..'z' ('_' stands for a null item), lists are read back as strings, and
// the probe checks the list's invariants from its fields.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "utility/tkxpointerlist.h"

namespace kxtest {
inline char *letters()
{
    static char pool[] = "abcdefghijklmnopqrstuvwxyz";
    return pool;
}

inline Pointer item(char letter)
{
    return letter == '_' ? nullptr : &letters()[letter - 'a'];
}

inline char letterOf(Pointer p)
{
    return p ? char('a' + (static_cast<char *>(p) - letters())) : '_';
}
} // namespace kxtest

class TKxPointerListProbe {
public:
    // Links both ways, ends, count and a cache that names the node at its index.
    static testing::AssertionResult Consistent(const TKxPointerList &list)
    {
        if (!list.PositionCache)
            return testing::AssertionFailure() << "no cache record";
        const TKxListPositionCache &cache = *list.PositionCache;
        if (!list.FirstNode || !list.LastNode || list.ItemCount == 0) {
            if (list.FirstNode || list.LastNode || list.ItemCount != 0 || cache.Index != -1 || cache.Node)
                return testing::AssertionFailure() << "inconsistent empty list";
            return testing::AssertionSuccess();
        }
        if (list.FirstNode->Prev || list.LastNode->Next)
            return testing::AssertionFailure() << "an end links outward";
        int32 count = 0;
        const TKxListNode *previous = nullptr;
        const TKxListNode *cached = nullptr;
        for (const TKxListNode *node = list.FirstNode; node; previous = node, node = node->Next, ++count) {
            if (count >= list.ItemCount)
                return testing::AssertionFailure() << "chain longer than ItemCount " << list.ItemCount;
            if (node->Prev != previous)
                return testing::AssertionFailure() << "Prev of node " << count << " is wrong";
            if (count == cache.Index)
                cached = node;
        }
        if (previous != list.LastNode)
            return testing::AssertionFailure() << "LastNode is not the end of the chain";
        if (count != list.ItemCount)
            return testing::AssertionFailure() << "ItemCount " << list.ItemCount << ", chain " << count;
        if (cached == nullptr || cached != cache.Node)
            return testing::AssertionFailure() << "cache (" << cache.Index << ") does not name its node";
        return testing::AssertionSuccess();
    }

    // The items from the first node on, following Next.
    static std::string Text(const TKxPointerList &list)
    {
        std::string result;
        for (const TKxListNode *node = list.FirstNode; node; node = node->Next)
            result += kxtest::letterOf(node->Item);
        return result;
    }

    // Sets the cache to (index, the node at nodePosition); a deliberately
    // wrong cache shows where a walk starts.
    static void PlaceCache(TKxPointerList &list, int32 index, int32 nodePosition)
    {
        TKxListNode *node = list.FirstNode;
        for (int32 i = 0; i < nodePosition; ++i)
            node = node->Next;
        list.PositionCache->Index = index;
        list.PositionCache->Node = node;
    }
};

namespace kxtest {
inline std::string text(const TKxPointerList &list)
{
    return TKxPointerListProbe::Text(list);
}

// A list of the given letters with the cache on position cacheAt.
inline std::unique_ptr<TKxPointerList> makeList(const std::string &items, int32 cacheAt = 0)
{
    auto list = std::make_unique<TKxPointerList>();
    for (char letter : items)
        list->Add(item(letter));
    if (!items.empty())
        TKxPointerListProbe::PlaceCache(*list, cacheAt, cacheAt);
    return list;
}

// A list's contents, its cached index and its invariants in one assertion.
inline testing::AssertionResult holds(const TKxPointerList &list, const std::string &items, int32 cachedIndex)
{
    testing::AssertionResult consistent = TKxPointerListProbe::Consistent(list);
    if (!consistent)
        return consistent;
    if (text(list) != items || list.CachedIndex() != cachedIndex)
        return testing::AssertionFailure() << "holds \"" << text(list) << "\" cached at "
                                           << list.CachedIndex() << ", expected \"" << items
                                           << "\" cached at " << cachedIndex;
    return testing::AssertionSuccess();
}

// Case tables: a list (and another list) of letters with a cache position,
// one operation, its result and the lists afterwards.
struct ListCase {
    const char *what;
    const char *items;
    int32 cacheAt;
    int32 (*operation)(TKxPointerList &list);
    int32 result;
    const char *itemsAfter;
    int32 cacheAfter;
};

struct TwoListCase {
    const char *what;
    const char *items;
    int32 cacheAt;
    const char *otherItems;
    int32 otherCacheAt;
    int32 (*operation)(TKxPointerList &list, TKxPointerList &other);
    int32 result;
    const char *itemsAfter;
    int32 cacheAfter;
    const char *otherAfter;
    int32 otherCacheAfter;
};

template <std::size_t N>
void run(const ListCase (&cases)[N])
{
    for (const ListCase &c : cases) {
        auto list = makeList(c.items, c.cacheAt);
        EXPECT_EQ(c.operation(*list), c.result) << c.what;
        EXPECT_TRUE(holds(*list, c.itemsAfter, c.cacheAfter)) << c.what;
    }
}

template <std::size_t N>
void run(const TwoListCase (&cases)[N])
{
    for (const TwoListCase &c : cases) {
        auto list = makeList(c.items, c.cacheAt);
        auto other = makeList(c.otherItems, c.otherCacheAt);
        EXPECT_EQ(c.operation(*list, *other), c.result) << c.what;
        EXPECT_TRUE(holds(*list, c.itemsAfter, c.cacheAfter)) << c.what;
        EXPECT_TRUE(holds(*other, c.otherAfter, c.otherCacheAfter)) << c.what << " (other list)";
    }
}
} // namespace kxtest

#define OP(expr) [](TKxPointerList &list) -> int32 { return expr; }
#define OP2(expr) [](TKxPointerList &list, TKxPointerList &other) -> int32 { return expr; }
