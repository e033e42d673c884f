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

// The code point that ends just before end; a pair of surrogates is one, as
// read forward.
char32_t codePointBefore(const QChar *text, qsizetype end, qsizetype &length)
{
    const char16_t unit = text[end - 1].unicode();
    if (QChar::isLowSurrogate(unit) && end >= 2 && QChar::isHighSurrogate(text[end - 2].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(text[end - 2].unicode(), unit);
    }
    length = 1;
    return unit;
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
    qsizetype first = 0;
    qsizetype last = FMask.size();
    while (first < last && FMask[first] == u'*')
        ++first;
    while (last > first && FMask[last - 1] == u'*')
        --last;
    const QStringView text = QStringView(FMask).mid(first, last - first);
    if (text.contains(u'*') || text.contains(u'?') || text.contains(u'['))
        return;
    const bool starBefore = first > 0;
    const bool starAfter = last < FMask.size();
    if (starBefore && starAfter)
        return;
    FShape = starBefore ? TShape::Suffix : starAfter ? TShape::Prefix : TShape::Literal;
    for (qsizetype i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = codePointAt(text.data(), text.size(), i, length);
        FText += caseSensitive ? c : foldCase(c);
    }
}

// Whether the name starts (or, atEnd, ends) with the literal, character by
// character as the general match compares them.
bool TMask::HasText(const String &name, bool atEnd) const
{
    const QChar *units = name.constData();
    const qsizetype size = name.size();
    qsizetype at = atEnd ? size : 0;
    for (std::size_t k = 0; k < FText.size(); ++k) {
        if (atEnd ? at == 0 : at == size)
            return false;
        qsizetype length = 0;
        const char32_t c = atEnd ? codePointBefore(units, at, length) : codePointAt(units, size, at, length);
        if ((FCaseSensitive ? c : foldCase(c)) != (atEnd ? FText[FText.size() - 1 - k] : FText[k]))
            return false;
        at += atEnd ? -length : length;
    }
    return FShape != TShape::Literal || at == size;
}

bool TMask::Matches(const String &name) const
{
    switch (FShape) {
    case TShape::Literal:
    case TShape::Prefix:
        return HasText(name, false);
    case TShape::Suffix:
        return HasText(name, true);
    case TShape::General:
        break;
    }
    return matchName(name, FMask, FCaseSensitive);
}

bool MatchesMask(const String &name, const String &mask, bool caseSensitive)
{
    checkMask(mask);
    return matchName(name, mask, caseSensitive);
}
