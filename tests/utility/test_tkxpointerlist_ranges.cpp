/*
 * Tests the operations of TKxPointerList that work on ranges of nodes or on two lists at once, in
 * two complementary ways. Tables of chosen cases fix the exact return code, the letters and the
 * cache index after each call. The tests at the end then run many argument combinations on short
 * lists and compare each outcome with the same edit done on a std::string. Those model tests check
 * only success or failure, not the particular code, and check the cache index only where a failed
 * call left the letters alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "kxlist_support.h"

using kxtest::holds;
using kxtest::item;
using kxtest::makeList;

namespace {
// InsertList and MoveRangeFrom put nodes in front of the node at the given position, so Count is
// refused and an empty list has no valid place at all. InsertList with an empty other list
// succeeds and changes nothing, whereas MoveFrom replaces the contents, so taking over an empty
// list empties this one.
TEST(TKxPointerListRanges, AnotherListSplicedInOrTakenOver)
{
    // This list's cache stays on its node: "ab" cached at 1 with "xy" inserted at 1 becomes "axyb"
    // cached at 3, still on b. If the other list loses its cached node, its cache goes to the node
    // after the range, or to an earlier one when the tail was taken. MoveRangeFrom tests its place
    // first (-1), then the bounds of the range (-2), then its direction (-3), which decides the
    // code when several arguments are bad.
    const kxtest::TwoListCase cases[] = {
        {"InsertList, cache before the place", "ab", 0, "xy", 1, OP2(list.InsertList(1, other)), 0, "axyb", 0, "", -1},
        {"InsertList, cache at the place", "ab", 1, "xy", 0, OP2(list.InsertList(1, other)), 0, "axyb", 3, "", -1},
        {"InsertList at the front", "ab", 0, "xy", 0, OP2(list.InsertList(0, other)), 0, "xyab", 2, "", -1},
        {"InsertList at Count", "ab", 1, "xy", 1, OP2(list.InsertList(2, other)), -1, "ab", 1, "xy", 1},
        {"InsertList into an empty list", "", 0, "xy", 1, OP2(list.InsertList(0, other)), -1, "", -1, "xy", 1},
        {"InsertList of an empty list", "ab", 1, "", 0, OP2(list.InsertList(0, other)), 0, "ab", 1, "", -1},

        {"MoveRangeFrom, other cache in the range", "ab", 0, "xyz", 0, OP2(list.MoveRangeFrom(1, other, 0, 1)), 0, "axyb", 0, "z", 0},
        {"MoveRangeFrom, other cache after the range", "ab", 1, "xyz", 2, OP2(list.MoveRangeFrom(1, other, 0, 1)), 0, "axyb", 3, "z", 0},
        {"MoveRangeFrom the other's tail", "ab", 0, "xyz", 2, OP2(list.MoveRangeFrom(0, other, 1, 2)), 0, "yzab", 2, "x", 0},
        {"MoveRangeFrom the other's middle", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(0, other, 1, 1)), 0, "yab", 2, "xz", 1},
        {"MoveRangeFrom, other cache before the range", "ab", 1, "xyz", 0, OP2(list.MoveRangeFrom(1, other, 2, 2)), 0, "azb", 2, "xy", 0},
        {"MoveRangeFrom all of the other", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(0, other, 0, 2)), 0, "xyzab", 4, "", -1},
        {"MoveRangeFrom to Count", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(2, other, 0, 1)), -1, "ab", 1, "xyz", 1},
        {"MoveRangeFrom, bad a tested first", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(-1, other, -1, 5)), -1, "ab", 1, "xyz", 1},
        {"MoveRangeFrom from -1", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(0, other, -1, 1)), -2, "ab", 1, "xyz", 1},
        {"MoveRangeFrom up to the other's Count", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(0, other, 1, 3)), -2, "ab", 1, "xyz", 1},
        {"MoveRangeFrom a backward range", "ab", 1, "xyz", 1, OP2(list.MoveRangeFrom(0, other, 2, 1)), -3, "ab", 1, "xyz", 1},

        {"MoveFrom", "a", 0, "bc", 1, OP2(list.MoveFrom(other)), 0, "bc", 1, "", -1},
        {"MoveFrom an empty list", "ab", 1, "", 0, OP2(list.MoveFrom(other)), 0, "", -1, "", -1},
    };
    kxtest::run(cases);
}

// Passing a list to itself counts as success and does nothing, even where the arguments would be
// valid for two separate lists. AppendItemsOf, for one, must not double the items.
TEST(TKxPointerListRanges, ThisListAsTheOtherChangesNothing)
{
    using SelfOperation = int32 (*)(TKxPointerList &list);
    const SelfOperation operations[] = {
        OP(list.AppendList(list)),     OP(list.PrependList(list)),
        OP(list.AppendItemsOf(list)),  OP(list.InsertList(1, list)),
        OP(list.MoveRangeFrom(0, list, 1, 2)), OP(list.MoveFrom(list)),
    };
    for (SelfOperation operation : operations) {
        // Each operation gets a fresh list with the cache on the last node, so a reset to 0 or a
        // shift would show.
        auto list = makeList("abc", 2);
        EXPECT_EQ(operation(*list), 0);
        EXPECT_TRUE(holds(*list, "abc", 2));
    }
}

// One row for an operation that hands back a new list, with expectations for both the new list and
// the source.
struct NewListCase {
    const char *what;
    const char *items;
    int32 cacheAt;
    // Returning a unique_ptr gives the new list to the caller, and the test destroys it at the end
    // of each round.
    std::unique_ptr<TKxPointerList> (*operation)(TKxPointerList &list);
    const char *made; // null: no list is made
    // Expected cache index of the new list; -1 goes with an empty one, and the value is ignored
    // when made is null.
    int32 madeCache;
    const char *itemsAfter;
    int32 cacheAfter;
};

// The lambda captures nothing, so it converts to the plain function pointer in the row.
// Expressions passed in must call the list "list", the name of the parameter.
#define MAKE(expr) [](TKxPointerList &list) -> std::unique_ptr<TKxPointerList> { return expr; }

// Bad bounds are answered in two ways: ExtractRange and CopyItem return an empty list, while
// CopyRange returns null, so a caller of CopyRange has to test the pointer before using it.
TEST(TKxPointerListRanges, NewListsFromARange)
{
    // If the cached node is extracted, the new list caches that same node: "abcd" cached at 2
    // gives "bc" cached at 1. The source then falls back to index 0. A range without the cached
    // node starts its own cache at 0, as copies do; Clone alone keeps the index.
    const NewListCase cases[] = {
        {"ExtractRange with the cache in it", "abcd", 2, MAKE(list.ExtractRange(1, 2)), "bc", 1, "ad", 0},
        {"ExtractRange after the cache", "abcd", 0, MAKE(list.ExtractRange(1, 2)), "bc", 0, "ad", 0},
        {"ExtractRange before the cache", "abcd", 3, MAKE(list.ExtractRange(1, 2)), "bc", 0, "ad", 1},
        {"ExtractRange of the tail", "abcd", 3, MAKE(list.ExtractRange(2, 3)), "cd", 1, "ab", 0},
        {"ExtractRange of everything", "abcd", 1, MAKE(list.ExtractRange(0, 3)), "abcd", 1, "", -1},
        {"ExtractRange backwards", "abcd", 1, MAKE(list.ExtractRange(2, 1)), "", -1, "abcd", 1},
        {"ExtractRange from -1", "abcd", 1, MAKE(list.ExtractRange(-1, 1)), "", -1, "abcd", 1},
        {"ExtractRange up to Count", "abcd", 1, MAKE(list.ExtractRange(1, 4)), "", -1, "abcd", 1},
        {"CopyItem", "abc", 2, MAKE(list.CopyItem(1)), "b", 0, "abc", 2},
        {"CopyItem at Count", "abc", 2, MAKE(list.CopyItem(3)), "", -1, "abc", 2},
        {"CopyItem at -1", "abc", 2, MAKE(list.CopyItem(-1)), "", -1, "abc", 2},
        {"CopyRange of one", "abc", 2, MAKE(list.CopyRange(1, 1)), "b", 0, "abc", 2},
        {"CopyRange of all", "abc", 2, MAKE(list.CopyRange(0, 2)), "abc", 0, "abc", 2},
        {"CopyRange backwards", "abc", 2, MAKE(list.CopyRange(2, 1)), nullptr, 0, "abc", 2},
        {"CopyRange from -1", "abc", 2, MAKE(list.CopyRange(-1, 1)), nullptr, 0, "abc", 2},
        {"CopyRange up to Count", "abc", 2, MAKE(list.CopyRange(1, 3)), nullptr, 0, "abc", 2},
        {"Clone keeps the cached index", "abcd", 2, MAKE(list.Clone()), "abcd", 2, "abcd", 2},
        {"Clone of an empty list", "", 0, MAKE(list.Clone()), "", -1, "", -1},
    };
    for (const NewListCase &c : cases) {
        auto list = makeList(c.items, c.cacheAt);
        const std::unique_ptr<TKxPointerList> made = c.operation(*list);
        // Testing made first keeps a missing list from being dereferenced and turns it into an
        // ordinary test failure.
        if (c.made)
            EXPECT_TRUE(made && holds(*made, c.made, c.madeCache)) << c.what;
        else
            EXPECT_EQ(made, nullptr) << c.what;
        // The source is checked in every row, since copying must not disturb it and a refused
        // extraction must leave it whole.
        EXPECT_TRUE(holds(*list, c.itemsAfter, c.cacheAfter)) << c.what;
    }
}

// A clone holds the same item pointers in nodes of its own, so removing a node from the clone
// cannot unlink anything in the original.
TEST(TKxPointerListRanges, CopiesShareTheItemsButNotTheNodes)
{
    auto list = makeList("ab", 1);
    const std::unique_ptr<TKxPointerList> clone = list->Clone();
    EXPECT_EQ(clone->ItemByPos(0), list->ItemByPos(0));
    EXPECT_EQ(clone->ItemByPos(1), list->ItemByPos(1));
    EXPECT_NE(clone->NodeByPos(1), list->NodeByPos(1));
    clone->Delete(0);
    EXPECT_TRUE(holds(*list, "ab", 1));
}

// Each operation numbers its refusals in its own way. Move gives -1 for a bad source, -2 for equal
// positions and -3 for a bad target, testing the source first, so Move(-1, -1) gives -1. MoveRange
// gives -1 for bad range bounds, -2 for a backward range, -3 for a bad target and -4 for a target
// inside the range. ExchangeRanges answers every refusal here with -1.
TEST(TKxPointerListRanges, Reordering)
{
    // Move keeps the cache index when it equals either argument, so another node is named; a cache
    // in between follows its node: Move(0, 3) on "abcd" cached at 2 gives "bcda" cached at 1,
    // still c. MoveRange places the range before the node that was at the target: (0, 1, 3) on
    // "abcde" gives "cabde". A target directly behind the range therefore succeeds without change,
    // and the range can't be moved behind the last node. Exchange, ExchangeRanges and Reverse
    // leave the cache index as it is.
    const kxtest::ListCase cases[] = {
        {"Move forward, cache on the moved node's place", "abcd", 0, OP(list.Move(0, 2)), 0, "bcad", 0},
        {"Move backward, cache on the moved node's place", "abcd", 3, OP(list.Move(3, 1)), 0, "adbc", 3},
        {"Move, cache between", "abcd", 2, OP(list.Move(0, 3)), 0, "bcda", 1},
        {"Move, cache on the target", "abcd", 3, OP(list.Move(0, 3)), 0, "bcda", 3},
        {"Move backward, cache between", "abcd", 1, OP(list.Move(3, 0)), 0, "dabc", 2},
        {"Move, cache outside", "abcde", 4, OP(list.Move(0, 2)), 0, "bcade", 4},
        {"Move to a neighbour after", "abcd", 1, OP(list.Move(1, 2)), 0, "acbd", 1},
        {"Move to a neighbour before", "abcd", 2, OP(list.Move(2, 1)), 0, "acbd", 2},
        {"Move onto itself", "abcd", 1, OP(list.Move(1, 1)), -2, "abcd", 1},
        {"Move from Count", "abcd", 1, OP(list.Move(4, 1)), -1, "abcd", 1},
        {"Move, bad a tested before a = b", "abcd", 1, OP(list.Move(-1, -1)), -1, "abcd", 1},
        {"Move to Count", "abcd", 1, OP(list.Move(1, 4)), -3, "abcd", 1},
        {"Move to -1", "abcd", 1, OP(list.Move(1, -1)), -3, "abcd", 1},

        {"MoveRange later, cache in the range", "abcde", 0, OP(list.MoveRange(0, 1, 3)), 0, "cabde", 1},
        {"MoveRange later, cache between", "abcde", 2, OP(list.MoveRange(0, 1, 3)), 0, "cabde", 0},
        {"MoveRange later, cache on the target", "abcde", 3, OP(list.MoveRange(0, 1, 3)), 0, "cabde", 3},
        {"MoveRange later, before the last node", "abcde", 4, OP(list.MoveRange(0, 0, 4)), 0, "bcdae", 4},
        {"MoveRange earlier, cache on the target", "abcde", 1, OP(list.MoveRange(3, 4, 1)), 0, "adebc", 1},
        {"MoveRange earlier, cache in the range", "abcde", 4, OP(list.MoveRange(3, 4, 1)), 0, "adebc", 2},
        {"MoveRange earlier, cache between", "abcde", 2, OP(list.MoveRange(3, 4, 1)), 0, "adebc", 4},
        {"MoveRange earlier, cache before", "abcde", 0, OP(list.MoveRange(3, 4, 1)), 0, "adebc", 0},
        {"MoveRange earlier, cache after", "abcdef", 5, OP(list.MoveRange(3, 3, 1)), 0, "adbcef", 5},
        {"MoveRange to the front", "abcde", 0, OP(list.MoveRange(2, 3, 0)), 0, "cdabe", 0},
        {"MoveRange before its own follower", "abcde", 1, OP(list.MoveRange(0, 1, 2)), 0, "abcde", 1},
        {"MoveRange into itself", "abcde", 1, OP(list.MoveRange(0, 2, 1)), -4, "abcde", 1},
        {"MoveRange backwards", "abcde", 1, OP(list.MoveRange(1, 0, 3)), -2, "abcde", 1},
        {"MoveRange to Count", "abcde", 1, OP(list.MoveRange(0, 1, 5)), -3, "abcde", 1},
        {"MoveRange up to Count", "abcde", 1, OP(list.MoveRange(0, 5, 2)), -1, "abcde", 1},

        {"Exchange the ends, cache on a", "abcd", 0, OP(list.Exchange(0, 3)), 0, "dbca", 0},
        {"Exchange the ends, cache on b", "abcd", 3, OP(list.Exchange(0, 3)), 0, "dbca", 3},
        {"Exchange, cache elsewhere", "abcd", 1, OP(list.Exchange(3, 0)), 0, "dbca", 1},
        {"Exchange neighbours", "abcd", 2, OP(list.Exchange(1, 2)), 0, "acbd", 2},
        {"Exchange neighbours given backwards", "abcd", 1, OP(list.Exchange(2, 1)), 0, "acbd", 1},
        {"Exchange a pair", "ab", 1, OP(list.Exchange(0, 1)), 0, "ba", 1},
        {"Exchange with itself", "abcd", 1, OP(list.Exchange(2, 2)), -2, "abcd", 1},
        {"Exchange with Count", "abcd", 1, OP(list.Exchange(0, 4)), -1, "abcd", 1},
        {"Exchange, bad index tested before a = b", "abcd", 1, OP(list.Exchange(-1, -1)), -1, "abcd", 1},

        {"ExchangeRanges of unequal ranges", "abcd", 0, OP(list.ExchangeRanges(0, 0, 2, 3)), 0, "cdba", 0},
        {"ExchangeRanges, later range given first", "abcd", 0, OP(list.ExchangeRanges(2, 3, 0, 0)), 0, "cdba", 0},
        {"ExchangeRanges, cache between unequal ranges", "abcd", 2, OP(list.ExchangeRanges(0, 1, 3, 3)), 0, "dcab", 2},
        {"ExchangeRanges, cache between equal ranges", "abcde", 2, OP(list.ExchangeRanges(0, 1, 3, 4)), 0, "decab", 2},
        {"ExchangeRanges, cache in an equal range", "abcde", 4, OP(list.ExchangeRanges(0, 1, 3, 4)), 0, "decab", 4},
        {"ExchangeRanges, cache after both", "abcde", 4, OP(list.ExchangeRanges(0, 0, 1, 2)), 0, "bcade", 4},
        {"ExchangeRanges of neighbours", "abcde", 3, OP(list.ExchangeRanges(1, 1, 2, 3)), 0, "acdbe", 3},
        {"ExchangeRanges of the whole list", "ab", 1, OP(list.ExchangeRanges(0, 0, 1, 1)), 0, "ba", 1},
        {"ExchangeRanges overlapping", "abcd", 1, OP(list.ExchangeRanges(0, 2, 1, 3)), -1, "abcd", 1},
        {"ExchangeRanges up to Count", "abcd", 1, OP(list.ExchangeRanges(0, 0, 2, 4)), -1, "abcd", 1},
        {"ExchangeRanges from -1", "abcd", 1, OP(list.ExchangeRanges(0, 0, -1, 2)), -1, "abcd", 1},
        {"ExchangeRanges, first range backwards", "abcd", 1, OP(list.ExchangeRanges(1, 0, 2, 3)), -1, "abcd", 1},
        {"ExchangeRanges, second range backwards", "abcd", 1, OP(list.ExchangeRanges(0, 0, 3, 2)), -1, "abcd", 1},

        {"Reverse, cache at 0", "abc", 0, OP(list.Reverse()), 0, "cba", 0},
        {"Reverse, cache in the middle", "abcd", 1, OP(list.Reverse()), 0, "dcba", 1},
        {"Reverse a pair", "ab", 1, OP(list.Reverse()), 0, "ba", 1},
        {"Reverse one node", "a", 0, OP(list.Reverse()), 0, "a", 0},
        {"Reverse an empty list", "", 0, OP(list.Reverse()), -1, "", -1},
    };
    kxtest::run(cases);
}

// DeleteRange gives -1 for a backward range, -2 for a single position out of bounds and -3 for a
// wider range out of bounds. DeleteCount with a valid start and a count larger than the whole list
// returns -1 and still empties the list, so its failure does not imply an unchanged list.
// DeleteAtMost cuts such a count down to what is there and succeeds.
TEST(TKxPointerListRanges, RemovingRanges)
{
    // After a cached tail is deleted the calls differ: DeleteRange(2, 3) on "abcd" cached at 3
    // puts the cache at 0, while DeleteCount(2, 2) puts it at 1, the last node left. With nodes
    // remaining behind the range, both move it to the first of those. The INT_MAX rows cover
    // counts where adding the start position would overflow.
    const kxtest::ListCase cases[] = {
        {"DeleteRange, cache before", "abcd", 0, OP(list.DeleteRange(1, 2)), 0, "ad", 0},
        {"DeleteRange, cache after", "abcd", 3, OP(list.DeleteRange(1, 2)), 0, "ad", 1},
        {"DeleteRange, cache in it", "abcd", 2, OP(list.DeleteRange(1, 2)), 0, "ad", 1},
        {"DeleteRange of the tail, cache in it", "abcd", 3, OP(list.DeleteRange(2, 3)), 0, "ab", 0},
        {"DeleteRange of everything", "abcd", 1, OP(list.DeleteRange(0, 3)), 0, "", -1},
        {"DeleteRange of one node", "abcd", 1, OP(list.DeleteRange(1, 1)), 0, "acd", 1},
        {"DeleteRange of the cached last node", "abcd", 3, OP(list.DeleteRange(3, 3)), 0, "abc", 2},
        {"DeleteRange backwards", "abcd", 1, OP(list.DeleteRange(2, 1)), -1, "abcd", 1},
        {"DeleteRange up to Count", "abcd", 1, OP(list.DeleteRange(2, 5)), -3, "abcd", 1},
        {"DeleteRange from -1", "abcd", 1, OP(list.DeleteRange(-1, 2)), -3, "abcd", 1},
        {"DeleteRange of one node at Count", "abcd", 1, OP(list.DeleteRange(4, 4)), -2, "abcd", 1},
        {"DeleteRange of one node at -1", "abcd", 1, OP(list.DeleteRange(-1, -1)), -2, "abcd", 1},

        {"DeleteCount, cache in it", "abcd", 2, OP(list.DeleteCount(1, 2)), 0, "ad", 1},
        {"DeleteCount, cache after", "abcd", 3, OP(list.DeleteCount(1, 2)), 0, "ad", 1},
        {"DeleteCount, cache before", "abcd", 0, OP(list.DeleteCount(1, 2)), 0, "ad", 0},
        {"DeleteCount of the tail, cache in it", "abcd", 3, OP(list.DeleteCount(2, 2)), 0, "ab", 1},
        {"DeleteCount of everything", "abcd", 3, OP(list.DeleteCount(0, 4)), 0, "", -1},
        {"DeleteCount past the end", "abcd", 1, OP(list.DeleteCount(3, 2)), -1, "abcd", 1},
        {"DeleteCount of more than the list empties it", "abcd", 1, OP(list.DeleteCount(0, 5)), -1, "", -1},
        {"DeleteCount of INT_MAX", "abcd", 1, OP(list.DeleteCount(1, INT_MAX)), -1, "", -1},
        {"DeleteCount, a tested first", "abcd", 1, OP(list.DeleteCount(4, 5)), -1, "abcd", 1},
        {"DeleteCount of none", "abcd", 1, OP(list.DeleteCount(1, 0)), -1, "abcd", 1},

        {"DeleteAtMost past the end", "abcd", 3, OP(list.DeleteAtMost(2, 5)), 0, "ab", 1},
        {"DeleteAtMost from the front", "abcd", 1, OP(list.DeleteAtMost(0, 2)), 0, "cd", 0},
        {"DeleteAtMost, cache after", "abcd", 3, OP(list.DeleteAtMost(1, 2)), 0, "ad", 1},
        {"DeleteAtMost of INT_MAX", "abcd", 0, OP(list.DeleteAtMost(2, INT_MAX)), 0, "ab", 0},
        {"DeleteAtMost of everything", "abcd", 2, OP(list.DeleteAtMost(0, 9)), 0, "", -1},
        {"DeleteAtMost of none", "abcd", 1, OP(list.DeleteAtMost(1, 0)), -1, "abcd", 1},
        {"DeleteAtMost from Count", "abcd", 1, OP(list.DeleteAtMost(4, 1)), -1, "abcd", 1},

        {"DeleteUpTo, cache in it", "abcd", 1, OP(list.DeleteUpTo(1)), 0, "cd", 0},
        {"DeleteUpTo, cache after", "abcd", 3, OP(list.DeleteUpTo(1)), 0, "cd", 1},
        {"DeleteUpTo the last node", "abcd", 3, OP(list.DeleteUpTo(3)), 0, "", -1},
        {"DeleteUpTo Count", "abcd", 1, OP(list.DeleteUpTo(4)), -1, "abcd", 1},
        {"DeleteUpTo -1", "abcd", 1, OP(list.DeleteUpTo(-1)), -1, "abcd", 1},
    };
    kxtest::run(cases);
}

// Every argument combination around the bounds, on every list length up to
// six and every cache position: the result agrees with a plain string model
// and the list stays consistent (links, ends, count, cache).
struct Outcome {
    // True when the list call is expected to return 0; the model does not tell one error code from
    // another.
    bool succeeds;
    // Expected letters after a failure as well, because a failing DeleteCount can still empty the
    // list.
    std::string after;
};

using Args = std::vector<int32>;

// Pairs a list operation with the same edit on a string. Both functions receive exactly arity
// values and must not read past them.
struct ModelledOperation {
    const char *name;
    int arity;
    int32 (*apply)(TKxPointerList &list, const Args &args);
    Outcome (*model)(const std::string &s, const Args &args);
};

// The size itself is outside, which is stricter than std::string, where inserting or erasing at
// the size is allowed.
bool inside(int32 i, const std::string &s)
{
    return i >= 0 && i < int32(s.size());
}

// The usual refusal: the call fails and the letters stay as they were.
Outcome fails(const std::string &s)
{
    return {false, s};
}

// Each model checks its arguments before touching the string, because std::string throws for a
// position beyond its size and indexing there is undefined. The exhaustive test loops over this
// table, so a new row is covered without further code.
const ModelledOperation modelled[] = {
    {"Insert", 1, [](TKxPointerList &l, const Args &x) { return l.Insert(x[0], item('x')); },
     [](const std::string &s, const Args &x) {
         return inside(x[0], s) ? Outcome{true, std::string(s).insert(x[0], "x")} : fails(s);
     }},
    {"Delete", 1, [](TKxPointerList &l, const Args &x) { return l.Delete(x[0]); },
     [](const std::string &s, const Args &x) {
         return inside(x[0], s) ? Outcome{true, std::string(s).erase(x[0], 1)} : fails(s);
     }},
    {"DeleteFrom", 1, [](TKxPointerList &l, const Args &x) { return l.DeleteFrom(x[0]); },
     [](const std::string &s, const Args &x) { return inside(x[0], s) ? Outcome{true, s.substr(0, x[0])} : fails(s); }},
    {"SetCount", 1, [](TKxPointerList &l, const Args &x) { return l.SetCount(x[0]); },
     [](const std::string &s, const Args &x) {
         std::string t = s;
         // A negative count is raised to 0 first; converted to the unsigned size that resize
         // takes, it would become huge. Growth is filled with underscores, the sign for null
         // items.
         t.resize(std::max(x[0], 0), '_');
         return Outcome{true, t};
     }},
    {"Move", 2, [](TKxPointerList &l, const Args &x) { return l.Move(x[0], x[1]); },
     [](const std::string &s, const Args &x) {
         if (!inside(x[0], s) || !inside(x[1], s) || x[0] == x[1])
             return fails(s);
         std::string t = s;
         t.erase(x[0], 1);
         // The target is the final index, so it applies to the string after the erase: Move(0, 2)
         // on "abcd" inserts a at 2 in "bcd" and gives "bcad". The letter comes from s because t
         // has already lost it.
         return Outcome{true, t.insert(x[1], 1, s[x[0]])};
     }},
    {"Exchange", 2, [](TKxPointerList &l, const Args &x) { return l.Exchange(x[0], x[1]); },
     [](const std::string &s, const Args &x) {
         if (!inside(x[0], s) || !inside(x[1], s) || x[0] == x[1])
             return fails(s);
         std::string t = s;
         std::swap(t[x[0]], t[x[1]]);
         return Outcome{true, t};
     }},
    {"MoveRange", 3, [](TKxPointerList &l, const Args &x) { return l.MoveRange(x[0], x[1], x[2]); },
     [](const std::string &s, const Args &x) {
         const int32 a = x[0], b = x[1], c = x[2];
         // A target inside the range has no meaning once the range is lifted out, so it is
         // refused.
         if (!inside(a, s) || !inside(b, s) || b < a || !inside(c, s) || (a <= c && c <= b))
             return fails(s);
         const std::string range = s.substr(a, b - a + 1);
         std::string t = s;
         t.erase(a, range.size());
         // A target behind the range moves down by the range's length after the erase. For (0, 1,
         // 3) on "abcde", "ab" goes into "cde" at 3 - 2 = 1, which gives "cabde".
         return Outcome{true, t.insert(c > b ? c - range.size() : c, range)};
     }},
    {"ExchangeRanges", 4, [](TKxPointerList &l, const Args &x) { return l.ExchangeRanges(x[0], x[1], x[2], x[3]); },
     [](const std::string &s, const Args &x) {
         int32 a = x[0], b = x[1], c = x[2], e = x[3];
         if (!inside(a, s) || !inside(b, s) || !inside(c, s) || !inside(e, s) || a > b || c > e)
             return fails(s);
         // The ranges may be given in either order; putting the earlier one first lets the slices
         // below be taken from left to right.
         if (c < a) {
             std::swap(a, c);
             std::swap(b, e);
         }
         // With the ranges in order, they overlap exactly when the first ends at or after the
         // start of the second.
         if (b >= c)
             return fails(s);
         // Joins the head, the later range, the gap, the earlier range and the tail: (0, 0, 2, 3)
         // on "abcd" gives "cd" + "b" + "a". The gap is empty for neighbours, and a tail starting
         // at the size is a valid empty substr.
         return Outcome{true, s.substr(0, a) + s.substr(c, e - c + 1) + s.substr(b + 1, c - b - 1) +
                                  s.substr(a, b - a + 1) + s.substr(e + 1)};
     }},
    {"Reverse", 0, [](TKxPointerList &l, const Args &) { return l.Reverse(); },
     [](const std::string &s, const Args &) {
         return s.empty() ? fails(s) : Outcome{true, std::string(s.rbegin(), s.rend())};
     }},
    {"DeleteRange", 2, [](TKxPointerList &l, const Args &x) { return l.DeleteRange(x[0], x[1]); },
     [](const std::string &s, const Args &x) {
         if (!inside(x[0], s) || !inside(x[1], s) || x[1] < x[0])
             return fails(s);
         // Both ends belong to the range, hence the + 1 in the length.
         return Outcome{true, std::string(s).erase(x[0], x[1] - x[0] + 1)};
     }},
    {"DeleteCount", 2, [](TKxPointerList &l, const Args &x) { return l.DeleteCount(x[0], x[1]); },
     [](const std::string &s, const Args &x) {
         const int32 size = int32(s.size());
         if (!inside(x[0], s) || x[1] < 1)
             return fails(s);
         // This test has to come after the one on the start position and before the one on the
         // sum: a bad start leaves the list alone, but a count above the size empties it and still
         // fails.
         if (x[1] > size)
             return Outcome{false, ""};
         // The count is at most the size by now, so the sum stays small.
         if (x[0] + x[1] > size)
             return fails(s);
         return Outcome{true, std::string(s).erase(x[0], x[1])};
     }},
    {"DeleteAtMost", 2, [](TKxPointerList &l, const Args &x) { return l.DeleteAtMost(x[0], x[1]); },
     [](const std::string &s, const Args &x) {
         if (!inside(x[0], s) || x[1] < 1)
             return fails(s);
         // std::string::erase stops at the end of the string by itself, which is just the clipping
         // wanted: (2, 5) on "abcd" leaves "ab".
         return Outcome{true, std::string(s).erase(x[0], x[1])};
     }},
    {"DeleteUpTo", 1, [](TKxPointerList &l, const Args &x) { return l.DeleteUpTo(x[0]); },
     [](const std::string &s, const Args &x) { return inside(x[0], s) ? Outcome{true, s.substr(x[0] + 1)} : fails(s); }},
};

// Calls visit with every tuple of `arity` values from -1 to limit.
template <typename Visit>
void forEachArgs(int arity, int32 limit, Visit visit)
{
    // With arity 0 the tuple is empty and visit runs once, which is what Reverse needs.
    Args args(arity, -1);
    for (;;) {
        visit(args);
        int position = 0;
        // Counts like an odometer whose first place turns fastest: a place that passes the limit
        // returns to -1 and carries into the next. For arity 2 and limit 1 the order is (-1, -1),
        // (0, -1), (1, -1), (-1, 0) and so on, (limit + 2) to the power of arity tuples in total.
        while (position < arity && ++args[position] > limit)
            args[position++] = -1;
        // The carry ran past the last place, so all tuples have been visited.
        if (position == arity)
            return;
    }
}

TEST(TKxPointerListRanges, AgreesWithAStringModelOnEveryArgument)
{
    const std::string alphabet = "abcdef";
    for (const ModelledOperation &operation : modelled) {
        for (int32 size = 0; size <= 6; ++size) {
            const std::string start = alphabet.substr(0, size);
            // An empty list still gets one round, with a cache position that has no node to name.
            for (int32 cacheAt = 0; cacheAt < std::max(size, 1); ++cacheAt) {
                // Taking the size as the limit tries each argument from one below the first
                // position to one past the last.
                forEachArgs(operation.arity, size, [&](const Args &args) {
                    // Operations change the list, so every tuple starts from a new one.
                    auto list = makeList(start, cacheAt);
                    const int32 result = operation.apply(*list, args);
                    const Outcome expected = operation.model(start, args);
                    // Names the failing call in the message, for example: Move on "abc" cached at
                    // 1 with 0 2.
                    std::string call = std::string(operation.name) + " on \"" + start + "\" cached at " +
                                       std::to_string(cacheAt) + " with";
                    for (int32 a : args)
                        call += " " + std::to_string(a);
                    EXPECT_EQ(result == 0, expected.succeeds) << call << " gave " << result;
                    // Checked before the letters are read, since broken links would make them
                    // meaningless. The assertion leaves only the lambda, so the loop goes on with
                    // the next tuple.
                    ASSERT_TRUE(TKxPointerListProbe::Consistent(*list)) << call;
                    EXPECT_EQ(kxtest::text(*list), expected.after) << call;
                    // The model knows nothing about the cache after a change, so its index is
                    // compared only when the call was refused and the letters stayed the same.
                    if (!expected.succeeds && expected.after == start) {
                        EXPECT_EQ(list->CachedIndex(), start.empty() ? -1 : cacheAt) << call;
                    }
                });
            }
        }
    }
}

// Tries the splice with both lists from empty to four nodes and every cache position in each. The
// two lists use different letters, so a node that ends up in the wrong list shows in the text.
TEST(TKxPointerListRanges, MoveRangeFromAgreesWithAStringModel)
{
    for (int32 size = 0; size <= 4; ++size)
        for (int32 otherSize = 0; otherSize <= 4; ++otherSize)
            for (int32 cacheAt = 0; cacheAt < std::max(size, 1); ++cacheAt)
                for (int32 otherCacheAt = 0; otherCacheAt < std::max(otherSize, 1); ++otherCacheAt)
                    forEachArgs(3, std::max(size, otherSize), [&](const Args &x) {
                        const std::string start = std::string("abcd").substr(0, size);
                        const std::string otherStart = std::string("wxyz").substr(0, otherSize);
                        auto list = makeList(start, cacheAt);
                        auto other = makeList(otherStart, otherCacheAt);
                        const int32 a = x[0], b = x[1], c = x[2];
                        // Merges the three refusals into one condition; b >= 0 together with b <=
                        // c also rules out a negative c. An empty receiving list can never
                        // succeed, as it has no position for a.
                        const bool succeeds = inside(a, start) && b >= 0 && b <= c && c < otherSize;
                        const std::string call = "MoveRangeFrom(" + std::to_string(a) + ", \"" + otherStart +
                                                 "\", " + std::to_string(b) + ", " + std::to_string(c) + ")";
                        EXPECT_EQ(list->MoveRangeFrom(a, *other, b, c) == 0, succeeds) << call;
                        ASSERT_TRUE(TKxPointerListProbe::Consistent(*list)) << call;
                        // Nodes change owner here, so the links and count of the giving list can
                        // break as easily as those of the receiving one.
                        ASSERT_TRUE(TKxPointerListProbe::Consistent(*other)) << call;
                        if (!succeeds) {
                            EXPECT_EQ(kxtest::text(*list), start) << call;
                            EXPECT_EQ(kxtest::text(*other), otherStart) << call;
                            // Ends this tuple only. The slicing below relies on valid bounds, and
                            // substr would throw for a start of -1.
                            return;
                        }
                        const std::string range = otherStart.substr(b, c - b + 1);
                        // With a = 1 and the range 1 to 2, "abc" and "wxyz" become "axybc" and
                        // "wz".
                        EXPECT_EQ(kxtest::text(*list), std::string(start).insert(a, range)) << call;
                        EXPECT_EQ(kxtest::text(*other), std::string(otherStart).erase(b, range.size())) << call;
                    });
}
} // namespace
