/*
 * Keeps an ordered list of text and number pairs by passing each operation on to the Items
 * container and supplying what is specific to a pair: the field to read, the order to sort by and
 * the match to search for.
 */
#include "utility/tkxstringintlist.h"

#include "platform/rtl/compare.h"

TKxStringIntList::TKxStringIntList(const String &text, int32 number)
{
    Add(text, number);
}

int32 TKxStringIntList::Add(const String &text, int32 number)
{
    return Items.Add(text, number);
}

int32 TKxStringIntList::Clear()
{
    return Items.Clear();
}

String TKxStringIntList::GetText(int32 index) const
{
    // At can give null, and that null is what turns an index outside the list into the empty text.
    const TKxStringIntItem *item = Items.At(index);
    return item ? item->Text : String();
}

int32 TKxStringIntList::GetNumber(int32 index) const
{
    const TKxStringIntItem *item = Items.At(index);
    return item ? item->Number : 0;
}

int32 TKxStringIntList::Delete(int32 index)
{
    return Items.Delete(index);
}

int32 TKxStringIntList::Insert(int32 index, const String &text, int32 number)
{
    return Items.Insert(index, text, number);
}

int32 TKxStringIntList::Exchange(int32 i, int32 j)
{
    return Items.Exchange(i, j);
}

int32 TKxStringIntList::SortByText()
{
    return Items.ExchangeSort([](const TKxStringIntItem &atJ, const TKxStringIntItem &atI) {
        return AnsiCompareStr(atI.Text, atJ.Text) > 0;
    });
}

int32 TKxStringIntList::SortByNumber()
{
    // The parameter for atJ comes first: atJ at 3 and atI at 7 give true, two equal numbers give
    // false.
    return Items.ExchangeSort([](const TKxStringIntItem &atJ, const TKxStringIntItem &atI) {
        return atJ.Number < atI.Number;
    });
}

int32 TKxStringIntList::IndexOfText(const String &text) const
{
    // AnsiCompareStr also orders SortByText, so sorting and searching agree on which texts are
    // equal.
    return Items.IndexWhere(
        [&text](const TKxStringIntItem &item) { return AnsiCompareStr(item.Text, text) == 0; });
}

int32 TKxStringIntList::IndexOfNumber(int32 number) const
{
    return Items.IndexWhere([number](const TKxStringIntItem &item) { return item.Number == number; });
}

int32 TKxStringIntList::MoveFrom(TKxStringIntList &other)
{
    return Items.MoveFrom(other.Items);
}

int32 TKxStringIntList::AppendList(TKxStringIntList &other)
{
    return Items.AppendList(other.Items);
}

std::unique_ptr<TKxStringIntList> TKxStringIntList::Clone() const
{
    auto copy = std::make_unique<TKxStringIntList>();
    Items.CopyInto(copy->Items);
    return copy;
}
