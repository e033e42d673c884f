/*
 * Checks routines that edit a text by position and report through a number: 0 for a change made,
 * -1 for a refusal. A row holds the text, a bound call, the expected answer and the expected
 * output, and expectEdits runs the call on an output preset to a marker, so a refused edit that
 * still wrote something is noticed. Positions count from 1, from the start or, in the FromEnd
 * forms, from the last character. The plain joins and the counting helpers return their result
 * directly and are checked outside the tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "utility/substringedit.h"

using namespace std::string_view_literals;

namespace {
// No row is expected to produce this text, so finding it in the output means that the routine did
// not assign to it.
const String Untouched = QStringLiteral("<untouched>");

// Answer and output are checked separately, because a routine may answer -1 and still write, as
// CollapseDoubleSpaces does.
struct EditCase {
    std::u16string_view text;
    std::function<int32(const String &, String &)> edit;
    int32 answer;
    const char16_t *expected; // nullptr: Out must stay untouched
};

// The explicit size lets a row carry a code 0 in its text.
String s(std::u16string_view text) { return QStringView(text.data(), qsizetype(text.size())).toString(); }

void expectEdits(const char *name, std::initializer_list<EditCase> cases)
{
    int row = 0;
    for (const EditCase &c : cases) {
        // The trace adds the routine, the zero-based row and the text to both checks below, which
        // otherwise fail at the same two lines for every table.
        SCOPED_TRACE(testing::Message() << name << " row " << row++ << " on '"
                                        << s(c.text).toStdString() << "'");
        // The marker is set afresh for each row, so output from an earlier row cannot hide a
        // missing write.
        String out = Untouched;
        EXPECT_EQ(c.edit(s(c.text), out), c.answer);
        EXPECT_EQ(out, c.expected ? s(c.expected) : Untouched);
    }
}

// Binds the arguments after Text so a row reads like the call.
template <typename Routine, typename... Args>
auto call(Routine routine, Args... args)
{
    // The arguments are captured by value because the table keeps the callable after call() has
    // returned; only out is passed by reference.
    return [=](const String &text, String &out) { return routine(text, args..., out); };
}

TEST(SubstringEdit, OverwriteAt)
{
    const String xy = QStringLiteral("XY");
    // The new text replaces characters from the position on and may run past the end: at 6 in
    // "abcdef", "XY" gives "abcdeXY". One past the end appends, and a position further on succeeds
    // but leaves the text as it was. Position 0, an empty text or an empty insert is refused. In
    // the last row the text has length 1, so position 3 lies too far out.
    expectEdits("OverwriteAt", {
        {u"abcdef", call(OverwriteAt, 3, xy), 0, u"abXYef"},
        {u"abcdef", call(OverwriteAt, 6, xy), 0, u"abcdeXY"},
        {u"abcdef", call(OverwriteAt, 7, xy), 0, u"abcdefXY"},
        {u"abcdef", call(OverwriteAt, 1, String("WXYZ")), 0, u"WXYZef"},
        {u"abc", call(OverwriteAt, 9, xy), 0, u"abc"},
        {u"abc", call(OverwriteAt, 0, xy), -1, nullptr},
        {u"abc", call(OverwriteAt, 1, String()), -1, nullptr},
        {u"", call(OverwriteAt, 1, xy), -1, nullptr},
        {u"a\0c"sv, call(OverwriteAt, 3, xy), 0, u"a"}, // ends before code 0
    });
}

TEST(SubstringEdit, OverwriteFromEnd)
{
    const String xy = QStringLiteral("XY");
    // The position says where the last new character goes. At 3 in "abcdef" that is the d, so "XY"
    // covers c and d. What would stick out before the start is dropped: at 6 only the Y fits,
    // giving "Ybcdef". Unlike OverwriteAt, a position beyond the text is refused.
    expectEdits("OverwriteFromEnd", {
        {u"abcdef", call(OverwriteFromEnd, 1, xy), 0, u"abcdXY"},
        {u"abcdef", call(OverwriteFromEnd, 3, xy), 0, u"abXYef"},
        {u"abcdef", call(OverwriteFromEnd, 6, xy), 0, u"Ybcdef"},
        {u"abc", call(OverwriteFromEnd, 3, String("XYZ")), 0, u"Zbc"},
        {u"abc", call(OverwriteFromEnd, 4, String("XYZ")), -1, nullptr},
        {u"abc", call(OverwriteFromEnd, 0, xy), -1, nullptr},
        {u"abc", call(OverwriteFromEnd, 1, String()), -1, nullptr},
    });
}

TEST(SubstringEdit, MoveSubstring)
{
    // The arguments are position, count and destination, and the destination counts in the
    // finished text. Moving 2 characters from 2 to 4 takes "bc" out of "abcdef", leaves "adef" and
    // puts the run back at 4, giving "adebcf". The row with 2147483647 needs a range check that
    // does not overflow when position and count are added.
    expectEdits("MoveSubstring", {
        {u"abcdef", call(MoveSubstring, 2, 2, 4), 0, u"adebcf"},
        {u"abcdef", call(MoveSubstring, 5, 2, 1), 0, u"efabcd"},
        {u"abcdef", call(MoveSubstring, 1, 2, 5), 0, u"cdefab"},
        {u"abcdef", call(MoveSubstring, 3, 1, 3), 0, u"abcdef"},
        {u"abcdef", call(MoveSubstring, 5, 3, 1), -1, nullptr}, // run past the end
        {u"abcdef", call(MoveSubstring, 2, 2, 6), -1, nullptr}, // no room at dest
        {u"abcdef", call(MoveSubstring, 0, 1, 1), -1, nullptr},
        {u"abcdef", call(MoveSubstring, 1, 0, 1), -1, nullptr},
        {u"abcdef", call(MoveSubstring, 1, 1, 0), -1, nullptr},
        {u"abcdef", call(MoveSubstring, 2147483647, 2, 1), -1, nullptr},
        {u"", call(MoveSubstring, 1, 1, 1), -1, nullptr},
    });
}

TEST(SubstringEdit, MoveSubstringFromEnd)
{
    // Position and destination name the last character of the run, counted from the end. With 4,
    // 2, 1 the run ends at c, so "bc" is taken and put back with its c in last place: "adefbc".
    // With 1, 2, 6 the f would land in first place, leaving no room for the e.
    expectEdits("MoveSubstringFromEnd", {
        {u"abcdef", call(MoveSubstringFromEnd, 1, 2, 5), 0, u"efabcd"},
        {u"abcdef", call(MoveSubstringFromEnd, 4, 2, 1), 0, u"adefbc"},
        {u"abcdef", call(MoveSubstringFromEnd, 6, 1, 1), 0, u"bcdefa"},
        {u"abcdef", call(MoveSubstringFromEnd, 6, 2, 1), -1, nullptr}, // run before the start
        {u"abcdef", call(MoveSubstringFromEnd, 1, 2, 6), -1, nullptr}, // no room at dest
        {u"abcdef", call(MoveSubstringFromEnd, 7, 1, 1), -1, nullptr},
        {u"abcdef", call(MoveSubstringFromEnd, 1, 1, 0), -1, nullptr},
        {u"abcdef", call(MoveSubstringFromEnd, 1, 0, 1), -1, nullptr},
        {u"", call(MoveSubstringFromEnd, 1, 1, 1), -1, nullptr},
    });
}

TEST(SubstringEdit, InsertSubstring)
{
    const String x = QStringLiteral("X");
    // A position from the start may go up to length + 1, which appends; from the end, 1 appends
    // and length + 1 puts the text in front. An empty text is refused even at 1. An insert with a
    // code 0 cuts the whole result there, so "aY" also loses the "bc" that followed.
    expectEdits("InsertSubstring", {
        {u"abc", call(InsertSubstring, 1, x), 0, u"Xabc"},
        {u"abc", call(InsertSubstring, 2, x), 0, u"aXbc"},
        {u"abc", call(InsertSubstring, 4, x), 0, u"abcX"},
        {u"abc", call(InsertSubstring, 5, x), -1, nullptr},
        {u"abc", call(InsertSubstring, 0, x), -1, nullptr},
        {u"abc", call(InsertSubstring, 1, String()), -1, nullptr},
        {u"", call(InsertSubstring, 1, x), -1, nullptr},
        {u"abc", call(InsertSubstring, 2, s(u"Y\0Z"sv)), 0, u"aY"},
        {u"abc", call(InsertSubstringFromEnd, 1, x), 0, u"abcX"},
        {u"abc", call(InsertSubstringFromEnd, 2, x), 0, u"abXc"},
        {u"abc", call(InsertSubstringFromEnd, 4, x), 0, u"Xabc"},
        {u"abc", call(InsertSubstringFromEnd, 5, x), -1, nullptr},
        {u"abc", call(InsertSubstringFromEnd, 0, x), -1, nullptr},
        {u"", call(InsertSubstringFromEnd, 1, x), -1, nullptr},
    });
}

TEST(SubstringEdit, DeleteSubstring)
{
    // A count that is too large is cut at the edge of the text, but an edit that would leave
    // nothing is refused. From the end, the position names the last character removed: 3, 2 in
    // "abcdef" takes c and d, while 6, 2 ends at the a and can take only that. The row with
    // 2147483647 is cut in the same way, so position plus count must not overflow.
    expectEdits("DeleteSubstring", {
        {u"abcdef", call(DeleteSubstring, 3, 2), 0, u"abef"},
        {u"abcdef", call(DeleteSubstring, 5, 10), 0, u"abcd"},
        {u"abc", call(DeleteSubstring, 2, 99), 0, u"a"},
        {u"abc", call(DeleteSubstring, 2, 2147483647), 0, u"a"},
        {u"abc", call(DeleteSubstring, 1, 3), -1, nullptr}, // nothing would remain
        {u"abc", call(DeleteSubstring, 1, 99), -1, nullptr},
        {u"abc", call(DeleteSubstring, 4, 1), -1, nullptr},
        {u"abc", call(DeleteSubstring, 0, 1), -1, nullptr},
        {u"abc", call(DeleteSubstring, 1, 0), -1, nullptr},
        {u"", call(DeleteSubstring, 1, 1), -1, nullptr},
        {u"abcdef", call(DeleteSubstringFromEnd, 1, 2), 0, u"abcd"},
        {u"abcdef", call(DeleteSubstringFromEnd, 3, 2), 0, u"abef"},
        {u"abcdef", call(DeleteSubstringFromEnd, 6, 2), 0, u"bcdef"},
        {u"abc", call(DeleteSubstringFromEnd, 1, 3), -1, nullptr},
        {u"abc", call(DeleteSubstringFromEnd, 2, 99), 0, u"c"},
        {u"abc", call(DeleteSubstringFromEnd, 4, 1), -1, nullptr},
        {u"abc", call(DeleteSubstringFromEnd, 0, 1), -1, nullptr},
        {u"abc", call(DeleteSubstringFromEnd, 1, 0), -1, nullptr},
        {u"", call(DeleteSubstringFromEnd, 1, 1), -1, nullptr},
    });
}

TEST(SubstringEdit, JoinsAndTrims)
{
    const String part = QStringLiteral("P");
    // The Part routines refuse an empty text or part, while the trims answer 0 even when nothing
    // is trimmed or nothing remains. Trimming removes codes up to 32, control characters included,
    // on the named side only; the no-break space, code 160, stays.
    expectEdits("joins and trims", {
        {u"abc", call(PrependPart, part), 0, u"Pabc"},
        {u"abc", call(AppendPart, part), 0, u"abcP"},
        {u"", call(PrependPart, part), -1, nullptr},
        {u"abc", call(AppendPart, String()), -1, nullptr},
        {u"ab  ", TrimRightTo, 0, u"ab"},
        {u" \t\r\n\u0001ab \u001f", TrimRightTo, 0, u" \t\r\n\u0001ab"},
        {u" \t\u0001ab ", TrimLeftTo, 0, u"ab "},
        {u" \t \t", TrimLeftTo, 0, u""},
        {u"", TrimRightTo, 0, u""},
        {u"\u00a0ab", TrimLeftTo, 0, u"\u00a0ab"}, // only codes 32 and below
    });
    // The String forms return the joined text and accept empty operands, so they suit callers that
    // need no refusal.
    EXPECT_EQ(PrependString(QStringLiteral("abc"), part), QStringLiteral("Pabc"));
    EXPECT_EQ(AppendString(QStringLiteral("abc"), part), QStringLiteral("abcP"));
    EXPECT_EQ(AppendString(QStringLiteral("abc"), String()), QStringLiteral("abc"));
    EXPECT_EQ(PrependString(String(), part), part);
    EXPECT_TRUE(AppendString(String(), String()).isEmpty());
}

TEST(SubstringEdit, CollapseDoubleSpacesAlwaysWritesOut)
{
    // Here -1 means that there was nothing to collapse, yet the output still receives the text. A
    // run of any length shrinks to one space, and tabs neither count as spaces nor join two of
    // them.
    expectEdits("CollapseDoubleSpaces", {
        {u"a   b  c", CollapseDoubleSpaces, 0, u"a b c"},
        {u"    ", CollapseDoubleSpaces, 0, u" "},
        {u"a b", CollapseDoubleSpaces, -1, u"a b"},
        {u"a\t\tb \t c", CollapseDoubleSpaces, -1, u"a\t\tb \t c"},
        {u"", CollapseDoubleSpaces, -1, u""},
    });
}

TEST(SubstringEdit, SeparatorsBefore)
{
    // The separator comes first among the arguments, then the mark. Both commas of "a,,b" get a
    // space, but "a ,,b" is refused although its second comma has none, because the first one
    // already has its space. A mark at the very start is not edited.
    expectEdits("InsertSeparatorBefore", {
        {u"a,b", call(InsertSeparatorBefore, u' ', u','), 0, u"a ,b"},
        {u"a,,b", call(InsertSeparatorBefore, u' ', u','), 0, u"a , ,b"},
        {u"a ,b", call(InsertSeparatorBefore, u' ', u','), -1, nullptr},
        {u"a ,,b", call(InsertSeparatorBefore, u' ', u','), -1, nullptr},
        {u",a", call(InsertSeparatorBefore, u' ', u','), -1, nullptr},
        {u"a,,b", call(InsertSeparatorBefore, u',', u','), -1, nullptr},
        {u"", call(InsertSeparatorBefore, u' ', u','), -1, nullptr},
        {u"a;b", call(InsertSpaceBefore, u';'), 0, u"a ;b"},
        {u"ab", call(InsertSpaceBefore, u';'), -1, nullptr},
    });
    // The mark at the start is left out of the count, so ",a,b" lacks one separator and not two.
    const struct {
        const char16_t *text;
        int32 count;
    } counts[] = {{u",a,b", 1}, {u"a,b,c", 2}, {u"a ,b ,c", 0}, {u"", 0}};
    for (const auto &c : counts)
        EXPECT_EQ(CountMissingSeparatorsBefore(s(c.text), u' ', u','), c.count) << s(c.text).toStdString();
}

TEST(SubstringEdit, SeparatorsAfter)
{
    // Mirror of the Before form: a mark at the very end needs nothing after it, so "a," is
    // refused, and both commas of "a,,b" get their space.
    expectEdits("InsertSeparatorAfter", {
        {u"a,b", call(InsertSeparatorAfter, u' ', u','), 0, u"a, b"},
        {u"a,,b", call(InsertSeparatorAfter, u' ', u','), 0, u"a, , b"},
        {u"a, b", call(InsertSeparatorAfter, u' ', u','), -1, nullptr},
        {u"a,", call(InsertSeparatorAfter, u' ', u','), -1, nullptr},
        {u"", call(InsertSeparatorAfter, u' ', u','), -1, nullptr},
        // A mark followed by a mark that is also the separator lacks nothing.
        {u"a,,b", call(InsertSeparatorAfter, u',', u','), -1, nullptr},
        {u"a,b,c", call(InsertSpaceAfter, u','), 0, u"a, b, c"},
        {u"abc", call(InsertSpaceAfter, u','), -1, nullptr},
    });
    // In "a, b," the first comma has its space and the last one ends the text, so the count is 0.
    const struct {
        const char16_t *text;
        int32 count;
    } counts[] = {{u"a,b,c", 2}, {u"a,,b", 2}, {u"a, b,", 0}, {u"", 0}};
    for (const auto &c : counts)
        EXPECT_EQ(CountMissingSeparatorsAfter(s(c.text), u' ', u','), c.count) << s(c.text).toStdString();
    // The count agrees with the refused row above in which the comma is both separator and mark.
    EXPECT_EQ(CountMissingSeparatorsAfter(QStringLiteral("a,,b"), u',', u','), 0);
}
} // namespace
