#include "platform/rtl/masks.h"

#include "platform/rtl/exceptions.h"

namespace {

// Reads the code point at i; a surrogate pair counts as one character, a
// lone surrogate (a name byte that is not UTF-8) as one of its own.
char32_t codePointAt(const QChar *text, qsizetype size, qsizetype i, qsizetype &length)
{
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(unit, text[i + 1].unicode());
    }
    length = 1;
    return unit;
}

bool isAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool isAsciiLower(char32_t c) { return c >= U'a' && c <= U'z'; }

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return isAsciiUpper(c) ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

char32_t lowerCase(char32_t c) { return c < 0x80 ? (isAsciiUpper(c) ? c + 32 : c) : QChar::toLower(c); }
char32_t upperCase(char32_t c) { return c < 0x80 ? (isAsciiLower(c) ? c - 32 : c) : QChar::toUpper(c); }

// The name's character in the forms a set is tested with: itself, and its
// lower and upper case when case does not count.
struct Candidates {
    char32_t value[3];
    int count;

    Candidates(char32_t c, bool caseSensitive) : value{c, c, c}, count(1)
    {
        if (!caseSensitive) {
            value[1] = lowerCase(c);
            value[2] = upperCase(c);
            count = 3;
        }
    }

    bool inRange(char32_t low, char32_t high) const
    {
        for (int i = 0; i < count; ++i)
            if (value[i] >= low && value[i] <= high)
                return true;
        return false;
    }
};

// Tests c against the set that starts at pos (just after its '[') and moves
// pos past the closing ']'. The mask has been checked, so the ']' is there.
bool matchSet(const QChar *mask, qsizetype size, qsizetype &pos, char32_t c, bool caseSensitive)
{
    const Candidates candidates(c, caseSensitive);
    const bool negated = mask[pos] == u'!';
    if (negated)
        ++pos;
    bool found = false;
    while (mask[pos] != u']') {
        qsizetype length = 0;
        const char32_t low = codePointAt(mask, size, pos, length);
        pos += length;
        char32_t high = low;
        if (mask[pos] == u'-' && pos + 1 < size && mask[pos + 1] != u']') {
            high = codePointAt(mask, size, pos + 1, length);
            pos += 1 + length;
        }
        found = found || candidates.inRange(low, high);
    }
    ++pos;
    return found != negated;
}

void checkMask(const String &mask)
{
    const qsizetype size = mask.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (mask[i] != u'[')
            continue;
        const qsizetype close = mask.indexOf(u']', i + 1);
        if (close < 0)
            throw EMaskException("\"" + mask + "\" is not a valid mask: the \"[\" at position "
                                 + String::number(i + 1) + " is never closed");
        i = close;
    }
}

// Whole-name match. A '*' remembers where it stood; on a mismatch the walk
// goes back there and lets the '*' take one more character.
bool matchName(const String &nameText, const String &maskText, bool caseSensitive)
{
    const QChar *name = nameText.constData();
    const QChar *mask = maskText.constData();
    const qsizetype nameSize = nameText.size();
    const qsizetype maskSize = maskText.size();
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < nameSize) {
        if (m < maskSize) {
            const char16_t token = mask[m].unicode();
            if (token == u'*') {
                while (m < maskSize && mask[m] == u'*')
                    ++m;
                starMask = m;
                starName = n;
                continue;
            }
            qsizetype nameLength = 0;
            const char32_t c = codePointAt(name, nameSize, n, nameLength);
            qsizetype next = m + 1;
            bool matched = true;
            if (token == u'[') {
                matched = matchSet(mask, maskSize, next, c, caseSensitive);
            } else if (token != u'?') {
                qsizetype maskLength = 0;
                const char32_t literal = codePointAt(mask, maskSize, m, maskLength);
                next = m + maskLength;
                matched = caseSensitive ? c == literal : foldCase(c) == foldCase(literal);
            }
            if (matched) {
                n += nameLength;
                m = next;
                continue;
            }
        }
        if (starMask < 0)
            return false;
        qsizetype skipped = 0;
        codePointAt(name, nameSize, starName, skipped);
        starName += skipped;
        n = starName;
        m = starMask;
    }
    while (m < maskSize && mask[m] == u'*')
        ++m;
    return m == maskSize;
}

} // namespace

TMask::TMask(const String &mask, bool caseSensitive) : FMask(mask), FCaseSensitive(caseSensitive)
{
    checkMask(FMask);
}

bool TMask::Matches(const String &name) const
{
    return matchName(name, FMask, FCaseSensitive);
}

bool MatchesMask(const String &name, const String &mask, bool caseSensitive)
{
    checkMask(mask);
    return matchName(name, mask, caseSensitive);
}
