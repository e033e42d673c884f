/*
 * Checks three typed lists: whole numbers, texts with a number, and pairs of texts. Elements
 * builds an element of each list from a number and reads it back, so make and keys let one test
 * body run against several list types. The typed tests cover the shared operations first, then
 * those of the two lists with text. Tests for each single list follow, comparing its content as
 * numbers or as one flattened text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/rtl/classes.h"
#include "utility/tkxintlist.h"
#include "utility/tkxstringintlist.h"
#include "utility/tkxtwostringlist.h"

namespace {
using Keys = std::vector<int32>;

// Each typed list holds elements made from a whole number k, read back as k.
template <typename List>
struct Elements;

// Has no insert, so this list can't join ItemLists, whose tests call it.
template <>
struct Elements<TKxIntList> {
    static void add(TKxIntList &list, int32 k) { list.Add(k); }
    static int32 key(const TKxIntList &list, int32 i) { return list.GetValue(i); }
};

template <>
struct Elements<TKxStringIntList> {
    // Text and number both carry k, which lets key notice when the two halves of an item come
    // apart.
    static void add(TKxStringIntList &list, int32 k) { list.Add(String::number(k), k); }
    static int32 insert(TKxStringIntList &list, int32 at, int32 k) { return list.Insert(at, String::number(k), k); }
    static int32 key(const TKxStringIntList &list, int32 i)
    {
        // Runs on each read through keys, so a test that only compares numbers also checks that
        // each text stayed with its number.
        EXPECT_EQ(list.GetText(i), String::number(list.GetNumber(i)));
        return list.GetNumber(i);
    }
};

template <>
struct Elements<TKxTwoStringList> {
    // The prefix makes the halves differ, 5 giving "5" and "s5", so a list that swapped them would
    // fail.
    static String second(int32 k) { return "s" + String::number(k); }
    static void add(TKxTwoStringList &list, int32 k) { list.Add(String::number(k), second(k)); }
    static int32 insert(TKxTwoStringList &list, int32 at, int32 k) { return list.Insert(at, String::number(k), second(k)); }
    static int32 key(const TKxTwoStringList &list, int32 i)
    {
        const int32 k = list.GetFirst(i).toInt();
        EXPECT_EQ(list.GetSecond(i), second(k));
        return k;
    }
};

// Hands out a unique_ptr so that a test can destroy one list early and then look at another that
// took over or copied its elements.
template <typename List>
std::unique_ptr<List> make(const Keys &keys)
{
    auto list = std::make_unique<List>();
    for (int32 k : keys)
        Elements<List>::add(*list, k);
    return list;
}

// Comparing the returned vector checks count, order and values in one step.
template <typename List>
Keys keys(const List &list)
{
    Keys result;
    for (int32 i = 0; i < list.Count(); ++i)
        result.push_back(Elements<List>::key(list, i));
    return result;
}

// ---- what every typed list does alike -----------------------------------------

template <typename List>
class TypedList : public testing::Test {};
using AllLists = testing::Types<TKxIntList, TKxStringIntList, TKxTwoStringList>;
// Each TYPED_TEST of this suite runs once for every type in AllLists, so it may use only what all
// three lists and their Elements offer.
TYPED_TEST_SUITE(TypedList, AllLists);

TYPED_TEST(TypedList, DeleteReleasesOneElement)
{
    auto list = make<TypeParam>({0, 1, 2});
    // An index outside 0..Count-1 gives -1 and must leave the list as it was.
    EXPECT_EQ(list->Delete(-1), -1);
    EXPECT_EQ(list->Delete(3), -1);
    EXPECT_EQ(keys(*list), (Keys{0, 1, 2}));
    EXPECT_EQ(list->Delete(1), 0);
    EXPECT_EQ(keys(*list), (Keys{0, 2}));
    // The same index now names another element, as later ones move down: {0, 1, 2} became {0, 2},
    // and this call leaves {0}.
    EXPECT_EQ(list->Delete(1), 0);
    EXPECT_EQ(list->Delete(0), 0);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(list->Delete(0), -1);
}

TYPED_TEST(TypedList, ClearReleasesEverything)
{
    auto list = make<TypeParam>({4, 5});
    EXPECT_FALSE(list->IsEmpty());
    EXPECT_EQ(list->Clear(), 0);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(list->Count(), 0);
    // A cleared list must still take new elements.
    Elements<TypeParam>::add(*list, 6);
    EXPECT_EQ(keys(*list), (Keys{6}));
}

TYPED_TEST(TypedList, MoveFromReplacesTheOwnElements)
{
    auto list = make<TypeParam>({0, 1});
    auto other = make<TypeParam>({2, 3});
    EXPECT_EQ(list->MoveFrom(*other), 0);
    EXPECT_EQ(keys(*list), (Keys{2, 3}));
    EXPECT_TRUE(other->IsEmpty());
    // The source was emptied by the first move, so moving from it again replaces {2, 3} with
    // nothing.
    EXPECT_EQ(list->MoveFrom(*other), 0);
    EXPECT_TRUE(list->IsEmpty());
}

TYPED_TEST(TypedList, AppendListTakesTheOtherElementsOver)
{
    auto list = make<TypeParam>({0});
    auto other = make<TypeParam>({1, 2});
    EXPECT_EQ(list->AppendList(*other), 0);
    EXPECT_EQ(keys(*list), (Keys{0, 1, 2}));
    EXPECT_TRUE(other->IsEmpty());
    // Appending the emptied list is a success that adds nothing, unlike MoveFrom, which would
    // clear the target.
    EXPECT_EQ(list->AppendList(*other), 0);
    EXPECT_EQ(keys(*list), (Keys{0, 1, 2}));
    other.reset(); // the elements now belong to list alone
    EXPECT_EQ(keys(*list), (Keys{0, 1, 2}));
}

TYPED_TEST(TypedList, ThisListAsTheOtherChangesNothing)
{
    auto list = make<TypeParam>({0, 1});
    // MoveFrom drops the target's elements and empties the source. With one list in both roles
    // that would lose everything, so this case has to do nothing.
    EXPECT_EQ(list->MoveFrom(*list), 0);
    EXPECT_EQ(list->AppendList(*list), 0);
    EXPECT_EQ(keys(*list), (Keys{0, 1}));
}

TYPED_TEST(TypedList, CloneIsAnIndependentCopy)
{
    auto list = make<TypeParam>({7, 8, 9});
    const std::unique_ptr<TypeParam> clone = list->Clone();
    EXPECT_EQ(keys(*clone), (Keys{7, 8, 9}));
    // Changes to the clone must not show in the source: {7, 8, 9} loses its first element and
    // gains 1 in the clone alone.
    clone->Delete(0);
    Elements<TypeParam>::add(*clone, 1);
    EXPECT_EQ(keys(*list), (Keys{7, 8, 9}));
    // Elements shared with the source would be gone after this, so the clone has to hold its own.
    list.reset();
    EXPECT_EQ(keys(*clone), (Keys{8, 9, 1}));

    TypeParam empty;
    const std::unique_ptr<TypeParam> emptyClone = empty.Clone();
    EXPECT_TRUE(emptyClone->IsEmpty());
}

// ---- the two lists of items with text --------------------------------------

template <typename List>
class ItemList : public testing::Test {};
using ItemLists = testing::Types<TKxStringIntList, TKxTwoStringList>;
TYPED_TEST_SUITE(ItemList, ItemLists);

TYPED_TEST(ItemList, InsertTakesTheIndexOfAnExistingItem)
{
    TypeParam empty;
    // Index 0 names no item in an empty list, so Insert can't put in the first one. Add does that.
    EXPECT_EQ(Elements<TypeParam>::insert(empty, 0, 1), -1);
    EXPECT_TRUE(empty.IsEmpty());

    auto list = make<TypeParam>({1, 2});
    // Index 2 equals Count. The position behind the last item is refused as well, so Insert never
    // appends.
    EXPECT_EQ(Elements<TypeParam>::insert(*list, 2, 9), -1);
    EXPECT_EQ(Elements<TypeParam>::insert(*list, -1, 9), -1);
    EXPECT_EQ(keys(*list), (Keys{1, 2}));
    EXPECT_EQ(Elements<TypeParam>::insert(*list, 0, 0), 0);
    // The list is {0, 1, 2} by now, and 5 goes in front of the item at index 2.
    EXPECT_EQ(Elements<TypeParam>::insert(*list, 2, 5), 0);
    EXPECT_EQ(keys(*list), (Keys{0, 1, 5, 2}));
}

TYPED_TEST(ItemList, ExchangeSwapsTwoItems)
{
    auto list = make<TypeParam>({0, 1, 2});
    // Two equal valid indexes have their own result, -2, apart from -1 for an index out of range.
    EXPECT_EQ(list->Exchange(1, 1), -2);
    EXPECT_EQ(list->Exchange(0, 3), -1);
    // The indexes are equal and also out of range; the range result takes precedence.
    EXPECT_EQ(list->Exchange(-1, -1), -1);
    EXPECT_EQ(keys(*list), (Keys{0, 1, 2}));
    // The larger index may come first.
    EXPECT_EQ(list->Exchange(2, 0), 0);
    EXPECT_EQ(keys(*list), (Keys{2, 1, 0}));
}

// ---- TKxIntList -------------------------------------------------------------------

TEST(TKxIntList, SetCountTruncatesOrPadsWithZeros)
{
    // A negative count acts like 0 and empties the list. Growing {5, 6} to 4 keeps both values and
    // adds two zeros.
    const struct {
        Keys start;
        int32 count;
        Keys after;
    } cases[] = {
        {{5, 6, 7}, 2, {5, 6}}, {{5, 6, 7}, 0, {}},       {{5, 6, 7}, -1, {}},
        {{5, 6}, 4, {5, 6, 0, 0}}, {{5, 6, 7}, 3, {5, 6, 7}}, {{}, 2, {0, 0}},
    };
    for (const auto &c : cases) {
        auto list = make<TKxIntList>(c.start);
        EXPECT_EQ(list->SetCount(c.count), 0);
        EXPECT_EQ(keys(*list), c.after) << c.count;
    }
}

TEST(TKxIntList, AddRangeAndAddSequence)
{
    // Lambdas without captures convert to this pointer type, so each row can hold its own call.
    // AddRange includes both bounds and takes them in either order: 5 and 3 give {3, 4, 5}. The
    // INT_MAX row guards the end of the loop, where a 32-bit counter stepped past the upper bound
    // would overflow. AddSequence(3) counts from 0 to 2, and counts below 1 add nothing.
    const struct {
        void (*add)(TKxIntList &list);
        Keys after;
    } cases[] = {
        {[](TKxIntList &l) { l.AddRange(5, 3); }, {3, 4, 5}},
        {[](TKxIntList &l) { l.AddRange(-1, 1); }, {-1, 0, 1}},
        {[](TKxIntList &l) { l.AddRange(4, 4); }, {4}},
        {[](TKxIntList &l) { l.AddRange(INT_MAX, INT_MAX - 1); }, {INT_MAX - 1, INT_MAX}},
        {[](TKxIntList &l) { l.AddSequence(3); }, {0, 1, 2}},
        {[](TKxIntList &l) { l.AddSequence(0); }, {}},
        {[](TKxIntList &l) { l.AddSequence(-2); }, {}},
    };
    for (const auto &c : cases) {
        TKxIntList list;
        c.add(list);
        EXPECT_EQ(keys(list), c.after);
    }
}

TEST(TKxIntList, DeleteFromTruncates)
{
    // The index is the first element to go, so 1 keeps {5}. Index 3 equals Count and is refused
    // with -1, although there would be nothing to delete.
    const struct {
        int32 index;
        int32 result;
        Keys after;
    } cases[] = {{0, 0, {}}, {1, 0, {5}}, {2, 0, {5, 6}}, {3, -1, {5, 6, 7}}, {-1, -1, {5, 6, 7}}};
    for (const auto &c : cases) {
        auto list = make<TKxIntList>({5, 6, 7});
        EXPECT_EQ(list->DeleteFrom(c.index), c.result) << c.index;
        EXPECT_EQ(keys(*list), c.after) << c.index;
    }
}

TEST(TKxIntList, IndexOfFindsTheFirstEqualValue)
{
    // Not found has to differ from index 0, even when the list is empty.
    EXPECT_EQ(TKxIntList().IndexOf(0), -1);
    auto list = make<TKxIntList>({4, 2, 7, 2});
    // The value 2 stands at 1 and 3, and the lower index is returned.
    EXPECT_EQ(list->IndexOf(2), 1);
    EXPECT_EQ(list->IndexOf(7), 2);
    EXPECT_EQ(list->IndexOf(3), -1);
}

TEST(TKxIntList, SortOrdersAscending)
{
    // The INT_MIN row rules out comparing by subtraction, as 2 - INT_MIN overflows. It also shows
    // that equal values are all kept.
    const struct {
        Keys start;
        Keys after;
    } cases[] = {{{3, 1, 2}, {1, 2, 3}}, {{2, -5, 2, 0, INT_MIN}, {INT_MIN, -5, 0, 2, 2}}, {{1}, {1}}, {{}, {}}};
    for (const auto &c : cases) {
        auto list = make<TKxIntList>(c.start);
        EXPECT_EQ(list->Sort(), 0);
        EXPECT_EQ(keys(*list), c.after);
    }
}

TEST(TKxIntList, AddRandomDrawsFromRandWithoutSeeding)
{
    std::srand(7);
    // A braced list is evaluated from left to right, so drawn holds the three numbers in the order
    // they were drawn.
    const Keys drawn = {std::rand(), std::rand(), std::rand()};
    // The same seed repeats the sequence. If AddRandom seeded the generator itself or scaled its
    // numbers, the comparison below would fail.
    std::srand(7);
    TKxIntList list;
    EXPECT_EQ(list.AddRandom(3), 0);
    EXPECT_EQ(keys(list), drawn);
    EXPECT_EQ(list.AddRandom(0), 0);
    EXPECT_EQ(list.AddRandom(-1), 0);
    EXPECT_EQ(list.Count(), 3);
}

TEST(TKxIntList, ValuesByIndex)
{
    auto list = make<TKxIntList>({5, 6});
    EXPECT_EQ(list->SetValue(1, 9), 0);
    EXPECT_EQ(keys(*list), (Keys{5, 9}));
    // Outside 0..Count-1: reads give 0, writes change nothing.
    EXPECT_EQ(list->GetValue(2), 0);
    EXPECT_EQ(list->GetValue(-1), 0);
    // An ignored write returns 0 just like a successful one, so a caller has to compare the index
    // with Count to know.
    EXPECT_EQ(list->SetValue(2, 1), 0);
    EXPECT_EQ(list->SetValue(-1, 1), 0);
    EXPECT_EQ(keys(*list), (Keys{5, 9}));
}

// ---- TKxStringIntList ---------------------------------------------------------------

struct TextNumber {
    // UTF-16 literals keep the accented letters independent of the encoding used for narrow
    // strings.
    const char16_t *text;
    int32 number;
};

std::unique_ptr<TKxStringIntList> makeItems(std::initializer_list<TextNumber> items)
{
    auto list = std::make_unique<TKxStringIntList>();
    for (const TextNumber &item : items)
        list->Add(String::fromUtf16(item.text), item.number);
    return list;
}

// Flattens the list to text such as "z:1,y:2,x:2", so one comparison covers order and content. The
// texts used with it contain neither a comma nor a colon, which would make the result ambiguous.
String items(const TKxStringIntList &list)
{
    String result;
    for (int32 i = 0; i < list.Count(); ++i)
        result += (i ? "," : "") + list.GetText(i) + ":" + String::number(list.GetNumber(i));
    return result;
}

TEST(TKxStringIntList, ConstructorWithAFirstItem)
{
    TKxStringIntList list("line", 12);
    EXPECT_EQ(items(list), "line:12");
}

TEST(TKxStringIntList, Sorts)
{
    auto byNumber = makeItems({{u"x", 2}, {u"y", 2}, {u"z", 1}});
    EXPECT_EQ(byNumber->SortByNumber(), 0);
    // x and y share the number 2 and come out in reverse of the order they were added. The test
    // fixes this result, so a stable sort would fail here.
    EXPECT_EQ(items(*byNumber), "z:1,y:2,x:2");

    // The locale's order, not code-unit order: lower case first, accents beside their letter.
    auto byText = makeItems({{u"b", 1}, {u"B", 2}, {u"\u00e9", 3}, {u"a", 4}, {u"", 5}, {u"f", 6}});
    EXPECT_EQ(byText->SortByText(), 0);
    // By code units "B" would come before "a" and the accented letter after "f". The empty text
    // sorts first.
    EXPECT_EQ(items(*byText), QString::fromUtf16(u":5,a:4,b:1,B:2,\u00e9:3,f:6"));
}

TEST(TKxStringIntList, Searches)
{
    auto list = makeItems({{u"Abc", 1}, {u"abc", 2}, {u"", 3}, {u"abc", 4}});
    // The search is exact and respects case: "Abc" at 0 is passed over, and of the two equal texts
    // at 1 and 3 the first is found.
    EXPECT_EQ(list->IndexOfText("abc"), 1);
    EXPECT_EQ(list->IndexOfText("ABC"), -1);
    // An empty text is an ordinary value to search for, not a request that finds nothing.
    EXPECT_EQ(list->IndexOfText(""), 2);
    EXPECT_EQ(list->IndexOfNumber(4), 3);
    EXPECT_EQ(list->IndexOfNumber(5), -1);
    EXPECT_EQ(TKxStringIntList().IndexOfText(""), -1);
}

TEST(TKxStringIntList, ReadsAreCopies)
{
    auto list = makeItems({{u"text", 1}});
    String text = list->GetText(0);
    // Writes to the returned string, which must not reach the text kept in the list.
    text[0] = 'n';
    EXPECT_EQ(list->GetText(0), "text");
    // Outside 0..Count-1: the empty text and 0.
    EXPECT_EQ(list->GetText(1), String());
    EXPECT_EQ(list->GetNumber(-1), 0);
}

// ---- TKxTwoStringList ------------------------------------------------------------

String pairs(const TKxTwoStringList &list)
{
    // The brackets and the bar keep empty halves visible: an empty first text with "b" reads (|b).
    String result;
    for (int32 i = 0; i < list.Count(); ++i)
        result += "(" + list.GetFirst(i) + "|" + list.GetSecond(i) + ")";
    return result;
}

std::unique_ptr<TKxTwoStringList> makePairs(std::initializer_list<std::pair<const char *, const char *>> items)
{
    auto list = std::make_unique<TKxTwoStringList>();
    for (const auto &[first, second] : items)
        list->Add(first, second);
    return list;
}

TEST(TKxTwoStringList, ConstructorWithAFirstPair)
{
    TKxTwoStringList list("a", "b");
    EXPECT_EQ(pairs(list), "(a|b)");
}

TEST(TKxTwoStringList, CreateFromLinesSplitsAtTheFirstSeparator)
{
    // Without a separator the whole line becomes the first text. A separator at the end of a
    // longer line stays there, "ab=" giving (ab=|), whereas "=" alone gives two empty texts. "a=="
    // splits at the first one and keeps the other, (a|=). Spaces are not trimmed.
    const struct {
        const char16_t *line;
        const char16_t *pair;
    } cases[] = {
        {u"a=b", u"(a|b)"},     {u"a=b=c", u"(a|b=c)"}, {u"=b", u"(|b)"},
        {u"=", u"(|)"},         {u"ab=", u"(ab=|)"},    {u"ab", u"(ab|)"},
        {u"", u"(|)"},          {u" a=b ", u"( a|b )"}, {u"\u00e9=\u00c9", u"(\u00e9|\u00c9)"},
        {u"a==", u"(a|=)"},
    };
    // All lines go through one call, so the comparison also proves one pair per line in the same
    // order, with an empty line giving an empty pair.
    TStringList lines;
    String expected;
    for (const auto &c : cases) {
        lines.Add(String::fromUtf16(c.line));
        expected += String::fromUtf16(c.pair);
    }
    const std::unique_ptr<TKxTwoStringList> list = TKxTwoStringList::CreateFromLines(lines, u'=');
    EXPECT_EQ(pairs(*list), expected);

    // No lines give an empty list, not a null pointer.
    const std::unique_ptr<TKxTwoStringList> empty = TKxTwoStringList::CreateFromLines(TStringList(), u'=');
    EXPECT_TRUE(empty->IsEmpty());
}

TEST(TKxTwoStringList, AddNumberPairs)
{
    // Both halves of a pair hold the same number, counted from 0.
    const struct {
        int32 count;
        const char *after;
    } cases[] = {{3, "(0|0)(1|1)(2|2)"}, {0, ""}, {-1, ""}};
    for (const auto &c : cases) {
        TKxTwoStringList list;
        EXPECT_EQ(list.AddNumberPairs(c.count), 0);
        EXPECT_EQ(pairs(list), c.after) << c.count;
    }
}

TEST(TKxTwoStringList, SelectorChoosesSecondOnlyForOne)
{
    // The second pair has its names reversed on purpose: "f1" is a second text, so only selector 1
    // finds it, at index 1.
    auto list = makePairs({{"f0", "s0"}, {"s1", "f1"}});
    const struct {
        int32 selector;
        const char *atZero;
        int32 indexOfF1;
    } cases[] = {{1, "s0", 1}, {0, "f0", -1}, {2, "f0", -1}, {-1, "f0", -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(list->GetString(c.selector, 0), c.atZero) << c.selector;
        EXPECT_EQ(list->IndexOfString(c.selector, "f1"), c.indexOfF1) << c.selector;
    }
    // Outside 0..Count-1: the empty text.
    EXPECT_EQ(list->GetString(1, 2), String());
    EXPECT_EQ(list->GetFirst(-1), String());
    EXPECT_EQ(list->GetSecond(2), String());
}

TEST(TKxTwoStringList, Searches)
{
    auto list = makePairs({{"Key", "v"}, {"key", ""}, {"x", ""}});
    EXPECT_EQ(list->IndexOfFirst("key"), 1);
    EXPECT_EQ(list->IndexOfFirst("KEY"), -1);
    // Two pairs have an empty second text, and the one at the lower index is found.
    EXPECT_EQ(list->IndexOfSecond(""), 1);
    EXPECT_EQ(list->IndexOfSecond("v"), 0);
    EXPECT_EQ(list->IndexOfSecond("V"), -1);
}

TEST(TKxTwoStringList, Sorts)
{
    auto byFirst = makePairs({{"b", "1"}, {"a", "2"}});
    EXPECT_EQ(byFirst->SortByFirst(), 0);
    // The pairs move as a whole, "2" staying with "a".
    EXPECT_EQ(pairs(*byFirst), "(a|2)(b|1)");

    auto bySecond = makePairs({{"x", "2"}, {"y", "2"}, {"z", "1"}});
    EXPECT_EQ(bySecond->SortBySecond(), 0);
    // As with SortByNumber, the two equal keys come out in reverse of the order they were added.
    EXPECT_EQ(pairs(*bySecond), "(z|1)(y|2)(x|2)");

    auto withEmpty = makePairs({{"B", "b"}, {"b", ""}, {"", "a"}});
    EXPECT_EQ(withEmpty->SortByFirst(), 0);
    // The empty text sorts first and "b" before "B", the opposite of their code units.
    EXPECT_EQ(pairs(*withEmpty), "(|a)(b|)(B|b)");
    // Sorts the result of the first sort, not the original order. The second texts are now "a", ""
    // and "b", so the first two pairs change places.
    EXPECT_EQ(withEmpty->SortBySecond(), 0);
    EXPECT_EQ(pairs(*withEmpty), "(b|)(|a)(B|b)");
}
} // namespace
