/*
 * Edits texts by slicing them into views, joining the slices in a new order and passing the result
 * to writeOut. Positions arrive 1-based, from the left or, in the FromEnd functions, from the
 * right with 1 as the last character, and become 0-based offsets before slicing. The
 * position-based edits check their arguments first and answer NotWritten with out untouched.
 * Separator insertion walks the text twice with the same routine, once to count and once to build.
 */
#include "utility/substringedit.h"

#include <initializer_list>
#include <utility>

#include "platform/rtl/sysutils.h"

namespace {
constexpr int32 Written = 0;
constexpr int32 NotWritten = -1;

// Ends the result before its first code 0. As out is assigned only when the result is complete, a
// caller may pass one variable as both text and out.
int32 writeOut(String result, String &out)
{
    const qsizetype nul = result.indexOf(QChar(u'\0'));
    if (nul >= 0)
        result.truncate(nul);
    out = std::move(result);
    return Written;
}

// The segments joined into one text, allocated once.
String joined(std::initializer_list<QStringView> segments)
{
    qsizetype size = 0;
    for (const QStringView segment : segments)
        size += segment.size();
    String result;
    result.reserve(size);
    for (const QStringView segment : segments)
        result += segment;
    return result;
}

// Text with the run of count characters at the 0-based start moved to begin
// at the 0-based dest; both already checked to fit.
String movedRun(QStringView text, qsizetype start, qsizetype count, qsizetype dest)
{
    const QStringView run = text.sliced(start, count);
    const QStringView before = text.first(start);
    const QStringView after = text.sliced(start + count);
    if (dest <= before.size())
        return joined({before.first(dest), run, before.sliced(dest), after});
    // dest is the run's place in the finished text, so whatever exceeds before is filled from
    // after. "abcdef" with start 1, count 2 and dest 3 has before "a" and intoAfter 2, giving
    // "adebcf".
    const qsizetype intoAfter = dest - before.size();
    return joined({before, after.first(intoAfter), run, after.sliced(intoAfter)});
}

enum class Side { Before, After };

// Calls insertAt(i) for each 0-based position i in front of which a missing
// sep goes. Before: a mark not preceded by a run of sep, except at the start.
// After: anything but sep that follows a mark.
template <typename Visit>
void forEachMissingSeparator(Side side, QStringView text, QChar sep, QChar mark, Visit insertAt)
{
    bool flag = false; // Before: sep came last; After: mark came last
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (side == Side::Before) {
            if (c == sep)
                flag = true;
            else if (c == mark) {
                // A mark leaves the flag as it is, so a run of marks shares the verdict on its
                // first one: with a space as sep and a comma as mark, "a ,,b" lacks nothing, while
                // "a,,b" lacks two and becomes "a , ,b".
                if (!flag && i > 0)
                    insertAt(i);
            } else
                flag = false;
        } else {
            // Tested first, so a sep equal to mark never counts as missing.
            if (c == sep)
                flag = false;
            else {
                if (flag)
                    insertAt(i);
                // A mark following a mark sets the flag again, so each gets its own separator:
                // "a,,b" becomes "a, , b".
                flag = c == mark;
            }
        }
    }
}

int32 countMissingSeparators(Side side, const String &text, WideChar sep, WideChar mark)
{
    int32 count = 0;
    forEachMissingSeparator(side, text, QChar(sep), QChar(mark), [&count](qsizetype) { ++count; });
    return count;
}

int32 insertMissingSeparators(Side side, const String &text, WideChar sep, WideChar mark, String &out)
{
    // Counting first gives the exact size to reserve and spares building a copy when nothing is
    // missing.
    const int32 count = countMissingSeparators(side, text, sep, mark);
    if (count == 0)
        return NotWritten;
    const QStringView source(text);
    String result;
    result.reserve(source.size() + count);
    qsizetype copied = 0;
    forEachMissingSeparator(side, source, QChar(sep), QChar(mark), [&](qsizetype i) {
        // copied marks the start of the source not yet taken over. The reported positions refer to
        // the source, so separators already added do not shift them.
        result += source.sliced(copied, i - copied);
        result += QChar(sep);
        copied = i;
    });
    result += source.sliced(copied);
    return writeOut(std::move(result), out);
}
} // namespace

int32 OverwriteAt(const String &text, int32 pos, const String &part, String &out)
{
    if (text.isEmpty() || part.isEmpty() || pos < 1)
        return NotWritten;
    // A gap between the end of the text and pos is not filled: the text is passed on unchanged,
    // yet the call counts as written. A pos of length + 1 appends.
    if (pos > text.size() + 1) {
        out = text;
        return Written;
    }
    const QStringView source(text);
    const qsizetype start = pos - 1;
    // mid accepts an offset beyond the end, which arises when part outruns the text and lengthens
    // it: "abc" with pos 3 and "XY" gives "abXY".
    return writeOut(joined({source.first(start), part, source.mid(start + part.size())}), out);
}

int32 OverwriteFromEnd(const String &text, int32 posFromEnd, const String &part, String &out)
{
    const qsizetype n = text.size();
    if (text.isEmpty() || part.isEmpty() || posFromEnd < 1 || posFromEnd > n)
        return NotWritten;
    const QStringView source(text);
    const qsizetype end = n - posFromEnd + 1; // 0-based, exclusive
    // The last character of part lands on posFromEnd; what would stick out on the left is dropped,
    // so the length stays the same. "abcde" with posFromEnd 4 and "XYZ" has end 2 and dropped 1,
    // giving "YZcde".
    const qsizetype dropped = qMax<qsizetype>(0, part.size() - end);
    const qsizetype kept = part.size() - dropped;
    return writeOut(joined({source.first(end - kept), QStringView(part).sliced(dropped), source.sliced(end)}),
                    out);
}

int32 MoveSubstring(const String &text, int32 start, int32 count, int32 dest, String &out)
{
    const qsizetype n = text.size();
    // The run must fit at its old place and at its new one, since movedRun slices without
    // checking.
    if (text.isEmpty() || start < 1 || count < 1 || dest < 1 || qsizetype(start) + count - 1 > n
        || qsizetype(dest) + count - 1 > n)
        return NotWritten;
    return writeOut(movedRun(text, start - 1, count, dest - 1), out);
}

int32 MoveSubstringFromEnd(const String &text, int32 endFromEnd, int32 count, int32 destFromEnd, String &out)
{
    const qsizetype n = text.size();
    if (text.isEmpty() || endFromEnd < 1 || endFromEnd > n || destFromEnd < 1 || destFromEnd > n
        || count < 1 || count > n - endFromEnd + 1 || count > n - destFromEnd + 1)
        return NotWritten;
    // An inclusive 1-based end minus count is the 0-based start: with n 6, endFromEnd 2 and count
    // 2, runEnd is 5 and the run starts at offset 3.
    const qsizetype runEnd = n - endFromEnd + 1;  // 1-based, inclusive
    const qsizetype destEnd = n - destFromEnd + 1;
    return writeOut(movedRun(text, runEnd - count, count, destEnd - count), out);
}

int32 InsertSubstring(const String &text, int32 pos, const String &part, String &out)
{
    if (text.isEmpty() || part.isEmpty() || pos < 1 || pos > text.size() + 1)
        return NotWritten;
    const QStringView source(text);
    return writeOut(joined({source.first(pos - 1), part, source.sliced(pos - 1)}), out);
}

int32 InsertSubstringFromEnd(const String &text, int32 posFromEnd, const String &part, String &out)
{
    const qsizetype n = text.size();
    if (posFromEnd < 1 || posFromEnd > n + 1)
        return NotWritten;
    // 1 inserts behind the last character and n + 1 in front of the first: for "abc" these become
    // pos 4 and pos 1. Empty texts are left for InsertSubstring to refuse.
    return InsertSubstring(text, int32(n - posFromEnd + 2), part, out);
}

int32 DeleteSubstring(const String &text, int32 pos, int32 count, String &out)
{
    const qsizetype n = text.size();
    // Removing the whole text is refused. Otherwise a count reaching past the end is cut to what
    // is there, so "abc" with pos 2 and count 9 gives "a".
    if (text.isEmpty() || pos < 1 || pos > n || count < 1 || (pos == 1 && count >= n))
        return NotWritten;
    const QStringView source(text);
    const qsizetype removedEnd = qMin<qsizetype>(qsizetype(pos) - 1 + count, n); // exclusive
    return writeOut(joined({source.first(pos - 1), source.sliced(removedEnd)}), out);
}

int32 DeleteSubstringFromEnd(const String &text, int32 endFromEnd, int32 count, String &out)
{
    const qsizetype n = text.size();
    if (text.isEmpty() || endFromEnd < 1 || endFromEnd > n || count < 1 || (endFromEnd == 1 && count >= n))
        return NotWritten;
    const QStringView source(text);
    const qsizetype removedEnd = n - endFromEnd + 1; // exclusive
    // The removed run ends at endFromEnd and extends left, stopping at the start of the text:
    // "abcdef" with endFromEnd 2 and count 3 loses offsets 2 to 4 and gives "abf".
    const qsizetype removedStart = qMax<qsizetype>(0, removedEnd - count);
    return writeOut(joined({source.first(removedStart), source.sliced(removedEnd)}), out);
}

int32 PrependPart(const String &text, const String &part, String &out)
{
    if (text.isEmpty() || part.isEmpty())
        return NotWritten;
    return writeOut(joined({part, text}), out);
}

int32 AppendPart(const String &text, const String &part, String &out)
{
    if (text.isEmpty() || part.isEmpty())
        return NotWritten;
    return writeOut(joined({text, part}), out);
}

// Unlike PrependPart, this accepts empty texts and does not cut at a code 0.
String PrependString(const String &text, const String &part)
{
    return part + text;
}

String AppendString(const String &text, const String &part)
{
    return text + part;
}

int32 TrimRightTo(const String &text, String &out)
{
    // Written is the answer even when there was nothing to trim.
    out = TrimRight(text);
    return Written;
}

int32 TrimLeftTo(const String &text, String &out)
{
    out = TrimLeft(text);
    return Written;
}

int32 CollapseDoubleSpaces(const String &text, String &out)
{
    String result;
    result.reserve(text.size());
    bool collapsed = false;
    // Starts as code 0, so a leading space is kept. It also advances over dropped spaces, which
    // shrinks a run of any length to one space.
    QChar previous;
    for (const QChar c : text) {
        if (c == u' ' && previous == u' ')
            collapsed = true;
        else
            result += c;
        previous = c;
    }
    // out is filled in both cases, so NotWritten here only says that the text had no double space.
    out = collapsed ? std::move(result) : text;
    return collapsed ? Written : NotWritten;
}

int32 InsertSeparatorBefore(const String &text, WideChar sep, WideChar mark, String &out)
{
    return insertMissingSeparators(Side::Before, text, sep, mark, out);
}

int32 CountMissingSeparatorsBefore(const String &text, WideChar sep, WideChar mark)
{
    return countMissingSeparators(Side::Before, text, sep, mark);
}

int32 InsertSpaceBefore(const String &text, WideChar mark, String &out)
{
    return InsertSeparatorBefore(text, u' ', mark, out);
}

int32 InsertSeparatorAfter(const String &text, WideChar sep, WideChar mark, String &out)
{
    // Separators go only between characters: with a space as sep and a comma as mark, "a,b,"
    // becomes "a, b,", with nothing after the final mark.
    return insertMissingSeparators(Side::After, text, sep, mark, out);
}

int32 CountMissingSeparatorsAfter(const String &text, WideChar sep, WideChar mark)
{
    return countMissingSeparators(Side::After, text, sep, mark);
}

int32 InsertSpaceAfter(const String &text, WideChar mark, String &out)
{
    return InsertSeparatorAfter(text, u' ', mark, out);
}
