/*
 * Answers questions about texts, changes letter case, shifts code units and formats small values.
 * The case changes run through mapCodeUnits, which cuts the text at its first code 0 and hands
 * each remaining unit to a lambda; the lambdas for sentence and title case carry a flag from one
 * unit to the next. The functions themselves keep no state between calls, but the random ones draw
 * on rand(), whose sequence is shared by the whole process.
 */
#include "utility/stringhelpers.h"

#include <cstdlib>

#include "platform/rtl/compare.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace {
// The C locale's character classes, tested on the code unit so that the
// process locale cannot widen them to accented or non-Latin letters.
bool isUpperLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isLowerLetter(char16_t c) { return c >= u'a' && c <= u'z'; }
bool isLetter(char16_t c) { return isUpperLetter(c) || isLowerLetter(c); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
bool isWhiteSpace(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }
// 33 to 126 are the visible ASCII characters; without letters and digits the marks remain, the
// underscore among them.
bool isPunctuation(char16_t c) { return c >= 33 && c <= 126 && !isLetter(c) && !isDigit(c); }

constexpr char16_t CaseDistance = u'a' - u'A';
char16_t toUpper(char16_t c) { return isLowerLetter(c) ? char16_t(c - CaseDistance) : c; }
char16_t toLower(char16_t c) { return isUpperLetter(c) ? char16_t(c + CaseDistance) : c; }

// The text up to, not including, its first character of code 0.
String beforeFirstNul(const String &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// Maps each code unit of the text before its first code 0.
template <typename Mapping>
String mapCodeUnits(const String &text, Mapping map)
{
    String result = beforeFirstNul(text);
    // Runs strictly from left to right, once per unit, which the lambdas with a flag depend on.
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i] = QChar(map(result[i].unicode()));
    return result;
}

template <typename Predicate>
bool anyCodeUnit(const String &text, Predicate test)
{
    for (const QChar c : text)
        if (test(c.unicode()))
            return true;
    return false;
}

bool equalsSpace(QStringView character)
{
    return AnsiCompareStr(character.toString(), QStringLiteral(" ")) == 0;
}
} // namespace

String GetDefaultRoot()
{
    return QStringLiteral("c:\\");
}

String GetUserHomePath()
{
    return GetHomePath();
}

String GetPathDrive(const String &path)
{
    return ExtractFileDrive(path);
}

String GetDriveRoot(const String &path)
{
    // The drive comes without a trailing backslash, so "C:\data\a.txt" gives "C:\"; a path without
    // a drive gives the backslash alone.
    return GetPathDrive(path) + u'\\';
}

bool IsValidPathText(const String &)
{
    return true;
}

bool IsValidFileMask(const String &)
{
    return true;
}

bool ContainsChar(const String &text, WideChar ch)
{
    return text.contains(QChar(ch));
}

bool ContainsUnderscore(const String &text)
{
    return ContainsChar(text, u'_');
}

bool ContainsDot(const String &text)
{
    return ContainsChar(text, u'.');
}

bool StartsWithSpace(const String &text)
{
    return !text.isEmpty() && equalsSpace(QStringView(text).first(1));
}

bool EndsWithSpace(const String &text)
{
    return !text.isEmpty() && equalsSpace(QStringView(text).last(1));
}

bool ContainsDoubleSpace(const String &text)
{
    return text.contains(QStringLiteral("  "));
}

bool HasSpaceBefore(const String &text, WideChar ch)
{
    bool afterSpaces = false;
    for (const QChar c : text) {
        // ch is tested before the space, so when ch is itself a space the flag is never set and
        // the answer is false.
        if (c == ch) {
            if (afterSpaces)
                return true;
        } else {
            afterSpaces = c == u' ';
        }
    }
    return false;
}

bool HasSpaceAfter(const String &text, WideChar ch)
{
    bool afterCh = false;
    for (const QChar c : text) {
        if (c == ch)
            afterCh = true;
        else if (c == u' ') {
            if (afterCh)
                return true;
        } else
            afterCh = false;
    }
    return false;
}

bool IsEmptyText(const String &text)
{
    return text.isEmpty();
}

bool HasUpperCase(const String &text)
{
    return anyCodeUnit(text, isUpperLetter);
}

bool HasLowerCase(const String &text)
{
    return anyCodeUnit(text, isLowerLetter);
}

bool IsSingleUpperCase(const String &text)
{
    return text.size() == 1 && isUpperLetter(text[0].unicode());
}

bool NeverMatches(const String &)
{
    return false;
}

String ToSentenceCase(const String &text)
{
    bool first = true;
    return mapCodeUnits(text, [&first](char16_t c) {
        const char16_t mapped = first ? toUpper(c) : toLower(c);
        // Used up by the first character whatever it is, so "1ABC" becomes "1abc".
        first = false;
        return mapped;
    });
}

String ToTitleCase(const String &text)
{
    bool wordStart = true;
    return mapCodeUnits(text, [&wordStart](char16_t c) {
        if (isLetter(c)) {
            const char16_t mapped = wordStart ? toUpper(c) : toLower(c);
            wordStart = false;
            return mapped;
        }
        // Digits and letters outside A-Z neither open nor close a word, while an apostrophe opens
        // one: "it's 2ND" becomes "It'S 2Nd".
        if (isWhiteSpace(c) || isPunctuation(c))
            wordStart = true;
        return c;
    });
}

String SwapCase(const String &text)
{
    return mapCodeUnits(text, [](char16_t c) { return isUpperLetter(c) ? toLower(c) : toUpper(c); });
}

String ToRandomCase(const String &text)
{
    return mapCodeUnits(text, [](char16_t c) {
        if (!isLetter(c))
            return c;
        return std::rand() % 2 != 0 ? toLower(c) : toUpper(c);
    });
}

String ShiftCharCodesUp(const String &text, uint16 amount)
{
    String shifted = text;
    for (QChar &c : shifted)
        c = QChar(char16_t(c.unicode() + amount));
    // The cut comes after the shift, so a code 0 already in the text is moved like the others and
    // only a unit landing on 0 ends the result.
    return beforeFirstNul(shifted);
}

String ShiftCharCodesDown(const String &text, uint16 amount)
{
    // Adding 65536 - amount subtracts amount modulo 65536: for 3 the added value is 65533, and 68
    // + 65533 wraps to 65.
    return ShiftCharCodesUp(text, uint16(-amount));
}

int32 RandomFrom(int32 start, int32 count)
{
    // Wraps like the 32-bit sum it is rather than overflowing.
    return int32(uint32(start) + uint32(RandomBelow(count)));
}

int32 RandomBelow(int32 count)
{
    // rand() is never negative and a remainder takes the sign of the dividend, so the result runs
    // from 0 to below the magnitude of count, even for a negative count.
    return std::rand() % count;
}

String PadTextLeft(const String &text, int32 width, const String &pad)
{
    // Too long a text loses its right end: width 3 turns "abcde" into "abc". A negative width
    // counts as 0.
    if (width <= text.size())
        return text.left(qMax(width, 0));
    // Whole copies of pad are added, so a pad of several characters overshoots width: "7" padded
    // to 3 with "ab" gives "abab7".
    return pad.repeated(width - text.size()) + text;
}

String MakeTextOfLength(int32 count)
{
    return String(qMax(count, 0), QChar(u' '));
}

String FormatDottedCode(const String &code)
{
    const QStringView view(code);
    String result;
    result.reserve(14);
    result += view.mid(0, 2);
    result += u'.';
    result += view.mid(2, 3);
    result += u'.';
    result += view.mid(5, 3);
    result += u'-';
    // Index 8 is skipped because the hyphen there has just been written as a literal. mid answers
    // an empty view beyond the end, so a short code such as "1234" gives "12.34.-".
    result += view.mid(9, 2);
    return result;
}

String ByteToBinary(Byte value)
{
    String digits(8, QChar(u'0'));
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1u << bit))
            digits[7 - bit] = u'1';
    return digits;
}

String FormatByteSize(int32 bytes)
{
    static const char *const Units[] = {"Bytes", "KB", "MB", "GB", "TB"};
    constexpr double PerKilo = 0.0009765625; // 1 / 1024, exact
    double size = bytes;
    int unit = 0;
    if (bytes >= 1024) {
        size *= PerKilo;
        unit = 1;
        // 1536 leaves as 1.5 with KB. An int32 stays just below 2 GB, so the loop stops at GB at
        // the latest; negative sizes never get here and remain in bytes.
        while (size >= 1024.0 && unit < 4) {
            size *= PerKilo;
            ++unit;
        }
    }
    return Format("%.2f %s", {size, Units[unit]});
}
