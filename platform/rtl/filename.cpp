/*
 * Converts file names between their bytes and UTF-16 text so that any byte sequence survives the
 * way there and back, and renders names with control or undecodable characters visibly.
 * FileNameFromBytes decodes well-formed UTF-8 and stores each other byte as a lone low surrogate,
 * which FileNameToBytes turns into that byte again. FileNameAsText writes such units as
 * hexadecimal bytes obtained through FileNameToBytes; its result is for reading or pasting and is
 * not a name to open.
 */
#include "platform/rtl/filename.h"

#include <algorithm>

namespace {
// Byte 0xE9 is stored as U+DCE9. Only bytes from 0x80 on are escaped, so the units lie from U+DC80
// to U+DCFF.
constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at p (at most `left` bytes), or 0.
// Overlong forms, surrogates and code points above U+10FFFF are not well formed.
int wellFormedLength(const unsigned char *p, std::size_t left, char32_t &codePoint)
{
    const unsigned char b = p[0];
    int length;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, min = 0x80, codePoint = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, min = 0x800, codePoint = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, min = 0x10000, codePoint = b & 0x07;
    } else {
        return 0;
    }
    if (left < std::size_t(length))
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    }
    // E0 80 AF would give 0x2F, below the minimum for three bytes, and is refused as overlong. ED
    // B2 80 would give U+DC80, the escape of byte 0x80, and three bytes would come back as one.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
} // namespace

String FileNameFromBytes(const char *bytes, std::size_t length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    // Most names are plain ASCII, which converts unit for unit.
    if (length > 0 && std::all_of(p, p + length, [](unsigned char byte) { return byte < 0x80; }))
        return QString::fromLatin1(bytes, qsizetype(length));
    String result;
    result.reserve(qsizetype(length));
    std::size_t i = 0;
    while (i < length) {
        if (p[i] < 0x80) {
            result += QChar(p[i++]);
            continue;
        }
        char32_t codePoint = 0;
        if (const int n = wellFormedLength(p + i, length - i, codePoint)) {
            if (codePoint >= 0x10000) {
                result += QChar(QChar::highSurrogate(codePoint));
                result += QChar(QChar::lowSurrogate(codePoint));
            } else {
                result += QChar(char16_t(codePoint));
            }
            i += std::size_t(n);
        } else {
            // Only one byte is escaped and decoding resumes at the next, so E2 82 41 gives U+DCE2,
            // U+DC82 and "A".
            result += QChar(char16_t(EscapeBase + p[i++]));
        }
    }
    return result;
}

QByteArray FileNameToBytes(const String &fileName)
{
    QByteArray out;
    out.reserve(fileName.size());
    const qsizetype n = fileName.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = fileName[i].unicode();
        // Pairs come first because their low half can lie in the escape range: U+1F480 is D83D
        // DC80, and its second unit must not become byte 0x80.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(fileName[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, fileName[++i].unicode()));
        } else if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF) {
            out += char(c - EscapeBase);
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate outside the escape range stands for no byte, so such text does not
            // convert back to itself.
            out += '?';
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

namespace {
bool isUndecodable(char16_t c) { return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF; }

// C0, DEL and C1: pasted into a shell or a terminal they act (a line break
// runs what stands before it, ESC starts a terminal sequence).
bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool needsQuoting(QChar c) { return isUndecodable(c.unicode()) || isControl(c.unicode()); }

// The bytes of c as \xHH each.
String escapedBytes(QChar c)
{
    String escaped;
    // The cast to unsigned char prevents sign extension, which would print more than two digits.
    // U+0085 gives \xc2\x85.
    for (const char byte : FileNameToBytes(String(c)))
        escaped += QString::asprintf("\\x%02x", unsigned(static_cast<unsigned char>(byte)));
    return escaped;
}
} // namespace

String FileNameAsText(const String &fileName)
{
    if (std::none_of(fileName.begin(), fileName.end(), needsQuoting))
        return fileName;
    // The $'...' form of shells such as bash, where backslash and apostrophe need a backslash: a,
    // line break, b becomes $'a\x0ab'. A \x takes at most two digits there, so the b is not read
    // as part of it.
    String quoted = "$'";
    for (const QChar c : fileName) {
        if (needsQuoting(c))
            quoted += escapedBytes(c);
        else if (c == u'\\' || c == u'\'')
            quoted += QString("\\") + c;
        else
            quoted += c;
    }
    return quoted + "'";
}
