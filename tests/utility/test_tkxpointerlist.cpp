/*
 * Pins down how TKxPointerList behaves for single elements, reads, joins at either end and
 * printing, and above all where its cache, one remembered node with its index, stands afterwards.
 * Lists are written as strings, one letter per item and an underscore for a null item. Most tests
 * are tables: a row gives the starting letters and cache index, the call, and then the expected
 * return value, letters and cache index. In those expectations an empty list has cache index -1,
 * whatever index the row started with.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kxlist_support.h"

using kxtest::holds;
using kxtest::item;
using kxtest::letterOf;
using kxtest::makeList;

namespace {
// On an empty list even position 0 is out of range, so the position reads give null just as First
// and Last do.
TEST(TKxPointerList, NewListIsEmpty)
{
    TKxPointerList list;
    EXPECT_TRUE(holds(list, "", -1));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.ItemByPos(0), nullptr);
    EXPECT_EQ(list.NodeByPos(0), nullptr);
    EXPECT_EQ(list.ExtractFirst(), nullptr);
    EXPECT_EQ(list.ExtractLast(), nullptr);
    // With nothing to remove, deletion reports -1 while extraction reports null, so a caller has
    // to test the two families differently.
    EXPECT_EQ(list.DeleteFirst(), -1);
    EXPECT_EQ(list.DeleteLast(), -1);
    EXPECT_EQ(list.IndexOf(item('a')), -1);
    // Pack returns 1 when there was no null item to take out and 0 when it removed something, so 1
    // here is the expected answer.
    EXPECT_EQ(list.Pack(), 1);
    EXPECT_EQ(list.CountNodes(), 0);
    // Repeats the opening check, because none of the refused calls above may leave a trace in the
    // list.
    EXPECT_TRUE(holds(list, "", -1));
}

// The first node added becomes the cached one, and appending more nodes leaves the cache on it at
// index 0.
TEST(TKxPointerList, AddingKeepsTheCacheOnTheFirstNode)
{
    TKxPointerList list;
    EXPECT_EQ(list.Add(item('a')), 0);
    EXPECT_TRUE(holds(list, "a", 0));
    EXPECT_EQ(list.AddLast(item('b')), 0);
    EXPECT_EQ(list.AddEmpty(), 0);
    EXPECT_EQ(list.Add(item('c')), 0);
    EXPECT_TRUE(holds(list, "ab_c", 0));
    // The null item from AddEmpty is a full element: it has a position and is counted, so three
    // letters and one null give 4.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(letterOf(list.First()), 'a');
    EXPECT_EQ(letterOf(list.Last()), 'c');
}

// Valid positions run from 0 to Count - 1 for Insert too. Insert(2, x) on "ab" therefore fails
// with -1, as does any Insert into an empty list; adding at the end takes Add or AddLast. A call
// refused with -1 must leave both letters and cache as they were. SetCount treats -1 like 0 and
// succeeds, and growing it appends null items.
TEST(TKxPointerList, ElementOperations)
{
    // The cache normally stays on its node while the index shifts: Delete(1) on "abcd" cached at 2
    // still names c, now at 1. Inserting exactly at the cached position keeps the index and so
    // names the new node. If the cached node is removed, the cache goes to the node that follows,
    // or to the last one left when none follows: Delete(2) on "abc" cached at 2 gives 1. Pack does
    // the same with kept nodes, so "_a__b_" cached at 2 ends on b, index 1.
    const kxtest::ListCase cases[] = {
        {"Add onto a list cached at 1", "ab", 1, OP(list.Add(item('c'))), 0, "abc", 1},
        {"AddEmpty onto an empty list", "", 0, OP(list.AddEmpty()), 0, "_", 0},
        {"AddFirst onto an empty list", "", 0, OP(list.AddFirst(item('x'))), 0, "x", 0},
        {"AddFirst with the cache at 0 names the new node", "ab", 0, OP(list.AddFirst(item('x'))), 0, "xab", 0},
        {"AddFirst with the cache further on", "ab", 1, OP(list.AddFirst(item('x'))), 0, "xab", 2},

        {"Insert at the cached position names the new node", "ab", 0, OP(list.Insert(0, item('x'))), 0, "xab", 0},
        {"Insert in the middle at the cache", "abc", 1, OP(list.Insert(1, item('x'))), 0, "axbc", 1},
        {"Insert before the cache", "abc", 1, OP(list.Insert(0, item('x'))), 0, "xabc", 2},
        {"Insert after the cache", "abc", 1, OP(list.Insert(2, item('x'))), 0, "abxc", 1},
        {"Insert at Count", "ab", 1, OP(list.Insert(2, item('x'))), -1, "ab", 1},
        {"Insert at -1", "ab", 1, OP(list.Insert(-1, item('x'))), -1, "ab", 1},
        {"Insert into an empty list", "", 0, OP(list.Insert(0, item('x'))), -1, "", -1},

        {"SetItemByPos", "abc", 2, OP(list.SetItemByPos(1, item('x'))), 0, "axc", 2},
        {"SetItemByPos null", "abc", 0, OP(list.SetItemByPos(2, nullptr)), 0, "ab_", 0},
        {"SetItemByPos at Count", "abc", 2, OP(list.SetItemByPos(3, item('x'))), -1, "abc", 2},
        {"SetItemByPos at -1", "abc", 2, OP(list.SetItemByPos(-1, item('x'))), -1, "abc", 2},

        {"ExtractFirst with the cache on it", "abc", 0, OP(letterOf(list.ExtractFirst())), 'a', "bc", 0},
        {"ExtractFirst with the cache further on", "abc", 2, OP(letterOf(list.ExtractFirst())), 'a', "bc", 1},
        {"ExtractFirst of the only node", "a", 0, OP(letterOf(list.ExtractFirst())), 'a', "", -1},
        {"ExtractLast with the cache on it", "abc", 2, OP(letterOf(list.ExtractLast())), 'c', "ab", 1},
        {"ExtractLast with the cache elsewhere", "abc", 0, OP(letterOf(list.ExtractLast())), 'c', "ab", 0},
        {"ExtractLast of the only node", "a", 0, OP(letterOf(list.ExtractLast())), 'a', "", -1},
        {"DeleteFirst with the cache further on", "abc", 1, OP(list.DeleteFirst()), 0, "bc", 0},
        {"DeleteFirst with the cache on it", "abc", 0, OP(list.DeleteFirst()), 0, "bc", 0},
        {"DeleteLast with the cache on it", "abc", 2, OP(list.DeleteLast()), 0, "ab", 1},
        {"DeleteLast with the cache before it", "abc", 1, OP(list.DeleteLast()), 0, "ab", 1},
        {"DeleteLast of the only node", "a", 0, OP(list.DeleteLast()), 0, "", -1},

        {"Delete the cached middle node", "abcd", 1, OP(list.Delete(1)), 0, "acd", 1},
        {"Delete before the cache", "abcd", 2, OP(list.Delete(1)), 0, "acd", 1},
        {"Delete after the cache", "abcd", 1, OP(list.Delete(2)), 0, "abd", 1},
        {"Delete the cached first node", "abc", 0, OP(list.Delete(0)), 0, "bc", 0},
        {"Delete the first node, cache on the last", "abc", 2, OP(list.Delete(0)), 0, "bc", 1},
        {"Delete the cached last node", "abc", 2, OP(list.Delete(2)), 0, "ab", 1},
        {"Delete the last node, cache on the first", "abc", 0, OP(list.Delete(2)), 0, "ab", 0},
        {"Delete the only node", "a", 0, OP(list.Delete(0)), 0, "", -1},
        {"Delete at Count", "abc", 1, OP(list.Delete(3)), -1, "abc", 1},
        {"Delete at -1", "abc", 1, OP(list.Delete(-1)), -1, "abc", 1},

        {"DeleteFrom with the cache among the removed", "abcd", 3, OP(list.DeleteFrom(1)), 0, "a", 0},
        {"DeleteFrom with the cache on the first removed", "abcd", 2, OP(list.DeleteFrom(2)), 0, "ab", 1},
        {"DeleteFrom after the cache", "abcd", 0, OP(list.DeleteFrom(2)), 0, "ab", 0},
        {"DeleteFrom 0 empties the list", "abcd", 2, OP(list.DeleteFrom(0)), 0, "", -1},
        {"DeleteFrom at Count", "abcd", 2, OP(list.DeleteFrom(4)), -1, "abcd", 2},
        {"DeleteFrom at -1", "abcd", 2, OP(list.DeleteFrom(-1)), -1, "abcd", 2},

        {"SetCount shrinking below the cache", "abcde", 4, OP(list.SetCount(2)), 0, "ab", 1},
        {"SetCount shrinking after the cache", "abcde", 1, OP(list.SetCount(3)), 0, "abc", 1},
        {"SetCount to Count", "abc", 2, OP(list.SetCount(3)), 0, "abc", 2},
        {"SetCount growing", "ab", 1, OP(list.SetCount(5)), 0, "ab___", 1},
        {"SetCount growing an empty list", "", 0, OP(list.SetCount(2)), 0, "__", 0},
        {"SetCount 0", "abc", 1, OP(list.SetCount(0)), 0, "", -1},
        {"SetCount -1", "abc", 1, OP(list.SetCount(-1)), 0, "", -1},

        {"Pack with the cache on a kept node", "_a__b_", 4, OP(list.Pack()), 0, "ab", 1},
        {"Pack with the cache on the first node", "_a__b_", 0, OP(list.Pack()), 0, "ab", 0},
        {"Pack with the cache on a removed middle node", "_a__b_", 2, OP(list.Pack()), 0, "ab", 1},
        {"Pack with the cache on the removed last node", "_a__b_", 5, OP(list.Pack()), 0, "ab", 1},
        {"Pack of nulls only", "___", 1, OP(list.Pack()), 0, "", -1},
        {"Pack without nulls", "ab", 1, OP(list.Pack()), 1, "ab", 1},

        {"Clear", "abc", 2, OP(list.Clear()), 0, "", -1},
    };
    kxtest::run(cases);
}

// Lookups may use the cache as a starting point but must not move it, so each row expects the
// starting letters and cache index again.
TEST(TKxPointerList, ReadsLeaveTheCacheWhereItIs)
{
    // With duplicates, IndexOf depends on the cache: for p in "apbpc" it gives 3 when the cache is
    // on that copy, but 1 when the cache is at 0. CountNodesBetween includes both ends, and if the
    // end node lies before the start it counts on to the end of the list: from node 2 to node 1 of
    // "abcd" it counts c and d. Rows return a single number, so pointer checks become 0 or 1, and
    // First and Last are combined as first * 256 + last.
    const kxtest::ListCase cases[] = {
        {"ItemByPos before the cache", "abcde", 2, OP(letterOf(list.ItemByPos(0))), 'a', "abcde", 2},
        {"ItemByPos at the cache", "abcde", 2, OP(letterOf(list.ItemByPos(2))), 'c', "abcde", 2},
        {"ItemByPos after the cache", "abcde", 2, OP(letterOf(list.ItemByPos(4))), 'e', "abcde", 2},
        {"ItemByPos at Count", "abcde", 2, OP(list.ItemByPos(5) == nullptr), 1, "abcde", 2},
        {"ItemByPos at -1", "abcde", 2, OP(list.ItemByPos(-1) == nullptr), 1, "abcde", 2},
        {"NodeByPos", "abcde", 4, OP(letterOf(list.NodeByPos(1)->Item)), 'b', "abcde", 4},
        {"NodeByPos at Count", "abcde", 4, OP(list.NodeByPos(5) == nullptr), 1, "abcde", 4},
        {"IndexOf, the cache on the later copy", "apbpc", 3, OP(list.IndexOf(item('p'))), 3, "apbpc", 3},
        {"IndexOf, the cache elsewhere", "apbpc", 0, OP(list.IndexOf(item('p'))), 1, "apbpc", 0},
        {"IndexOf, the cache on the earlier copy", "apbpc", 1, OP(list.IndexOf(item('p'))), 1, "apbpc", 1},
        {"IndexOf a null item", "a_b", 2, OP(list.IndexOf(nullptr)), 1, "a_b", 2},
        {"IndexOf an absent item", "abc", 1, OP(list.IndexOf(item('z'))), -1, "abc", 1},
        {"First and Last", "abc", 1, OP(letterOf(list.First()) * 256 + letterOf(list.Last())), 'a' * 256 + 'c', "abc", 1},
        {"CountNodes", "abcd", 1, OP(list.CountNodes()), 4, "abcd", 1},
        {"CountNodesBetween forwards", "abcd", 0, OP(list.CountNodesBetween(list.NodeByPos(1), list.NodeByPos(2))), 2, "abcd", 0},
        {"CountNodesBetween, end before start", "abcd", 0, OP(list.CountNodesBetween(list.NodeByPos(2), list.NodeByPos(1))), 2, "abcd", 0},
        {"CountNodesBetween from null", "abcd", 0, OP(list.CountNodesBetween(nullptr, list.NodeByPos(1))), 0, "abcd", 0},
        {"CountNodesBetween one node", "abcd", 0, OP(list.CountNodesBetween(list.NodeByPos(3), list.NodeByPos(3))), 1, "abcd", 0},
    };
    kxtest::run(cases);
}

// With a cache that (wrongly) names the node two places further on, every
// position read comes out two places further on: the walk starts at the cache
// and nowhere else, however near an end the position lies.
TEST(TKxPointerList, WalksFromTheCacheOnly)
{
    auto list = makeList("abcdefgh");
    // Index 3 is paired with the node at position 5, the letter f. Reading position 0 then steps
    // back three nodes to c, where a walk from the front would have found a.
    TKxPointerListProbe::PlaceCache(*list, 3, 5);
    // Positions 6 and 7 walk off the end past h, so they read as null, shown by the two
    // underscores.
    const std::string expected = "cdefgh__";
    for (int32 i = 0; i < 8; ++i)
        EXPECT_EQ(letterOf(list->ItemByPos(i)), expected[i]) << i;
}

// AppendList and PrependList empty the other list, while AppendItemsOf leaves it and its cache
// untouched.
TEST(TKxPointerList, AddingAnotherListAtAnEnd)
{
    // Prepending shifts this list's cache by the number of nodes put in front: "cd" cached at 1
    // becomes "abcd" cached at 3. An empty list takes over the other's cache index with AppendList
    // or PrependList, but starts at 0 with AppendItemsOf, because its nodes are then added as new
    // ones.
    const kxtest::TwoListCase cases[] = {
        {"AppendList", "ab", 0, "cd", 1, OP2(list.AppendList(other)), 0, "abcd", 0, "", -1},
        {"AppendList onto an empty list takes the other's cache", "", 0, "cd", 1, OP2(list.AppendList(other)), 0, "cd", 1, "", -1},
        {"AppendList of an empty list", "ab", 1, "", 0, OP2(list.AppendList(other)), 0, "ab", 1, "", -1},
        {"PrependList moves the cache on", "cd", 1, "ab", 0, OP2(list.PrependList(other)), 0, "abcd", 3, "", -1},
        {"PrependList onto an empty list takes the other's cache", "", 0, "ab", 1, OP2(list.PrependList(other)), 0, "ab", 1, "", -1},
        {"PrependList of an empty list", "cd", 0, "", 0, OP2(list.PrependList(other)), 0, "cd", 0, "", -1},
        {"AppendItemsOf onto an empty list", "", 0, "ab", 1, OP2(list.AppendItemsOf(other)), 0, "ab", 0, "ab", 1},
        {"AppendItemsOf", "xy", 1, "ab", 0, OP2(list.AppendItemsOf(other)), 0, "xyab", 1, "ab", 0},
        {"AppendItemsOf an empty list", "xy", 1, "", 0, OP2(list.AppendItemsOf(other)), 0, "xy", 1, "", -1},
    };
    kxtest::run(cases);
}

TEST(TKxPointerList, PrintItemPointersWritesEveryItemToStandardOutput)
{
    auto list = makeList("a_c", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(list->PrintItemPointers(), 0);
    // Moves what stdio still buffers into the captured stream before the text is read back.
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();

    std::string expected = "- pointers to objects in the list ----------\n";
    // Large enough for the fixed text, a one-digit index and a 64-bit pointer in hexadecimal.
    char line[64];
    for (int32 i = 0; i < 3; ++i) {
        // The expected line goes through the same %p conversion as the real output, since the C
        // standard leaves the printed form of a pointer, null included, to the implementation.
        std::snprintf(line, sizeof line, "List->ItemByPos(%i):%p\n", i, item("a_c"[i]));
        expected += line;
    }
    EXPECT_EQ(printed, expected);
    // Printing visits every position, yet the cache must still be at index 1.
    EXPECT_TRUE(holds(*list, "a_c", 1));

    TKxPointerList empty;
    testing::internal::CaptureStdout();
    // An empty list still prints its heading and reports success.
    EXPECT_EQ(empty.PrintItemPointers(), 0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "- pointers to objects in the list ----------\n");
}
} // namespace
