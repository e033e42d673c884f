/*
 * Keeps a list of text pairs that can be read, sorted and searched by either side. The methods for
 * the first and second text pass a selector to one shared routine, and Selected turns that
 * selector into the field to use. The pairs themselves live in the Items container, which also
 * runs the sorting and searching with the tests given here. Lines of text enter through
 * CreateFromLines, which splits each into a pair.
 */
#include "utility/tkxtwostringlist.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/compare.h"

namespace {
const int32 SelectFirst = 0;
const int32 SelectSecond = 1;
} // namespace

TKxTwoStringList::TKxTwoStringList(const String &first, const String &second)
{
    Add(first, second);
}

std::unique_ptr<TKxTwoStringList> TKxTwoStringList::CreateFromLines(const TStrings &lines, WideChar separator)
{
    auto list = std::make_unique<TKxTwoStringList>();
    const int32 count = lines.Count();
    for (int32 i = 0; i < count; ++i)
        list->AddSplitLine(lines.Strings(i), separator);
    return list;
}

void TKxTwoStringList::AddSplitLine(const String &line, WideChar separator)
{
    const qsizetype at = line.indexOf(QChar(separator));
    // With '=' as separator, "a=b=c" gives "a" and "b=c", while "key=" has its first separator at
    // 3, the last of its 4 characters, and stays whole with an empty second text. The size test
    // sends a lone "=" to the split, which gives two empty texts.
    const bool endsInSeparator = line.size() >= 2 && at == line.size() - 1;
    if (at < 0 || endsInSeparator)
        Add(line, String());
    else
        Add(line.left(at), line.mid(at + 1));
}

// The result refers into item and is not a copy, so it is valid only while that item exists.
const String &TKxTwoStringList::Selected(const TKxTwoStringItem &item, int32 selector)
{
    return selector == SelectSecond ? item.Second : item.First;
}

int32 TKxTwoStringList::Add(const String &first, const String &second)
{
    return Items.Add(first, second);
}

int32 TKxTwoStringList::Clear()
{
    return Items.Clear();
}

String TKxTwoStringList::GetString(int32 selector, int32 index) const
{
    const TKxTwoStringItem *item = Items.At(index);
    return item ? Selected(*item, selector) : String();
}

String TKxTwoStringList::GetFirst(int32 index) const
{
    return GetString(SelectFirst, index);
}

String TKxTwoStringList::GetSecond(int32 index) const
{
    return GetString(SelectSecond, index);
}

int32 TKxTwoStringList::AddNumberPairs(int32 count)
{
    // A count of 3 adds "0", "1" and "2", each as both texts; zero or a negative count adds
    // nothing.
    for (int32 i = 0; i < count; ++i) {
        const String number = String::number(i);
        Add(number, number);
    }
    return 0;
}

int32 TKxTwoStringList::Delete(int32 index)
{
    return Items.Delete(index);
}

int32 TKxTwoStringList::Insert(int32 index, const String &first, const String &second)
{
    return Items.Insert(index, first, second);
}

int32 TKxTwoStringList::Exchange(int32 i, int32 j)
{
    return Items.Exchange(i, j);
}

int32 TKxTwoStringList::SortBy(int32 selector)
{
    // True only when the chosen text of atI sorts after that of atJ; equal texts give false.
    return Items.ExchangeSort([selector](const TKxTwoStringItem &atJ, const TKxTwoStringItem &atI) {
        return AnsiCompareStr(Selected(atI, selector), Selected(atJ, selector)) > 0;
    });
}

int32 TKxTwoStringList::SortByFirst()
{
    return SortBy(SelectFirst);
}

int32 TKxTwoStringList::SortBySecond()
{
    return SortBy(SelectSecond);
}

int32 TKxTwoStringList::IndexOfString(int32 selector, const String &text) const
{
    return Items.IndexWhere([selector, &text](const TKxTwoStringItem &item) {
        return AnsiCompareStr(Selected(item, selector), text) == 0;
    });
}

int32 TKxTwoStringList::IndexOfFirst(const String &text) const
{
    return IndexOfString(SelectFirst, text);
}

int32 TKxTwoStringList::IndexOfSecond(const String &text) const
{
    return IndexOfString(SelectSecond, text);
}

int32 TKxTwoStringList::MoveFrom(TKxTwoStringList &other)
{
    return Items.MoveFrom(other.Items);
}

int32 TKxTwoStringList::AppendList(TKxTwoStringList &other)
{
    return Items.AppendList(other.Items);
}

std::unique_ptr<TKxTwoStringList> TKxTwoStringList::Clone() const
{
    auto copy = std::make_unique<TKxTwoStringList>();
    Items.CopyInto(copy->Items);
    return copy;
}
