/*
 * Compares the encoding objects with fixed byte and text samples in both directions, including
 * unmappable and malformed input. A helper drives the stateful decoders piece by piece, and its
 * result must equal what GetString gives for the whole input. The last test covers the byte-order
 * marks and the choice of an encoding from them.
 */
#include <gtest/gtest.h>

#include "platform/rtl/encoding.h"

namespace {
// The element type is unsigned so that character literals and hex constants can share one braced
// list.
TBytes bytes(std::initializer_list<unsigned> list)
{
    TBytes out;
    for (unsigned b : list)
        out.push_back(Byte(b));
    return out;
}

TBytes allBytes()
{
    TBytes out;
    for (int b = 0; b < 256; ++b)
        out.push_back(Byte(b));
    return out;
}

// Decodes the bytes in two chunks cut at `cut`, or byte by byte when cut is 0.
String decodeInChunks(const TEncoding *encoding, const TBytes &input, std::size_t cut)
{
    const auto decoder = encoding->NewDecoder();
    // The decoder writes through a bare pointer and is not told the capacity, so the room is
    // reserved up front: two units per input byte plus eight spare, which is 520 units for 256
    // bytes.
    std::vector<char16_t> out(input.size() * 2 + 8);
    char16_t *end = out.data();
    if (cut == 0) {
        for (Byte b : input)
            end = decoder->Decode(&b, 1, end);
    } else {
        end = decoder->Decode(input.data(), cut, end);
        // With cut equal to the input size this chunk is empty, so decoders are also tried with a
        // call that brings no bytes.
        end = decoder->Decode(input.data() + cut, input.size() - cut, end);
    }
    // Input may stop inside a character, as the UTF-8 mix ending in 0xC3 does; the text for such
    // held-back bytes can come out only here.
    end = decoder->Finish(end);
    return String(reinterpret_cast<const QChar *>(out.data()), end - out.data());
}

TEST(TEncoding, AsciiReadsHighBytesAsQuestionMarks)
{
    const String text = TEncoding::ASCII()->GetString(allBytes());
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text[b].unicode(), b < 128 ? b : u'?') << b;
    // The emoji takes two UTF-16 units but yields one question mark, so replacement goes by
    // character, not by unit.
    EXPECT_EQ(TEncoding::ASCII()->GetBytes(QStringLiteral("a\u00e9") + String::fromUcs4(U"\U0001F600")),
              bytes({'a', '?', '?'}));
}

TEST(TEncoding, AnsiIsWindows1252WithEveryByteMapped)
{
    const String text = TEncoding::ANSI()->GetString(allBytes());
    ASSERT_EQ(text.size(), 256);
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D; they must map to the
    // control codes of the same number, or the round trip below would lose them.
    const std::pair<int, char16_t> samples[] = {
        {0x41, u'A'},     {0x80, u'\u20ac'}, {0x81, u'\u0081'}, {0x8a, u'\u0160'}, {0x8d, u'\u008d'},
        {0x8f, u'\u008f'}, {0x90, u'\u0090'}, {0x93, u'\u201c'}, {0x9d, u'\u009d'}, {0x9f, u'\u0178'},
        {0xa0, u'\u00a0'}, {0xe9, u'\u00e9'}, {0xff, u'\u00ff'},
    };
    for (const auto &[byte, expected] : samples)
        EXPECT_EQ(text[byte].unicode(), expected) << byte;
    EXPECT_EQ(TEncoding::ANSI()->GetBytes(text), allBytes());
    // U+0080 has no byte of its own, because 0x80 already stands for the euro sign.
    EXPECT_EQ(TEncoding::ANSI()->GetBytes(QStringLiteral("\u0100\u0080")), bytes({'?', '?'}));
    EXPECT_EQ(TEncoding::Default(), TEncoding::ANSI());
}

TEST(TEncoding, Utf8ReplacesInvalidSequencesAndKeepsTheMark)
{
    const struct {
        TBytes input;
        String expected;
    } cases[] = {
        {bytes({0xEF, 0xBB, 0xBF, 'a'}), QStringLiteral("\ufeffa")},
        {bytes({0xC3, 0xA9}), QStringLiteral("\u00e9")},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), String::fromUcs4(U"\U0001F600")},
        {bytes({0xC3, '('}), QStringLiteral("\ufffd(")},
        {bytes({'a', 0xE2, 0x82}), QStringLiteral("a\ufffd\ufffd")}, // one per byte, as Qt decodes
        {bytes({0xFF}), QStringLiteral("\ufffd")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TEncoding::UTF8()->GetString(c.input), c.expected);
    EXPECT_EQ(TEncoding::UTF8()->GetBytes(QStringLiteral("\u00e9")), bytes({0xC3, 0xA9}));
}

TEST(TEncoding, Utf16KeepsEveryCodeUnit)
{
    // The lone D800 is followed by the emoji's own high surrogate, so it cannot pair up and has to
    // survive as a single unit.
    const String text = QStringLiteral("A\u00e9\xd800") + String::fromUcs4(U"\U0001F600");
    const TBytes little = TEncoding::Unicode()->GetBytes(text);
    const TBytes big = TEncoding::BigEndianUnicode()->GetBytes(text);
    EXPECT_EQ(TBytes(little.begin(), little.begin() + 4), bytes({'A', 0, 0xE9, 0}));
    EXPECT_EQ(TBytes(big.begin(), big.begin() + 4), bytes({0, 'A', 0, 0xE9}));
    EXPECT_EQ(TEncoding::Unicode()->GetString(little), text);
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetString(big), text);
    EXPECT_EQ(TEncoding::Unicode()->GetString(bytes({'A', 0, 'B'})), QStringLiteral("A\ufffd"));
}

TEST(TEncoding, DecodingInChunksEqualsDecodingAtOnce)
{
    // After valid sequences of one to four bytes come sequences broken off by another lead byte,
    // overlong forms, an encoded surrogate, a value above U+10FFFF, a stray continuation byte and
    // an open lead byte at the end.
    const TBytes utf8Mix = bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xE2, 0x82, 'x',
                                  0xF0, 0x90, 0x80, 0xE2, 0xE0, 0x80, 0x80, 0xED, 0xA0, 0x80, 0xC0, 0xAF,
                                  0xF4, 0x90, 0x80, 0x80, 0x80, 0xC3});
    const std::pair<const TEncoding *, TBytes> cases[] = {
        {TEncoding::UTF8(), utf8Mix},
        {TEncoding::Unicode(), bytes({'A', 0, 0x3D, 0xD8, 0x00, 0xDE, 'B'})},
        {TEncoding::BigEndianUnicode(), bytes({0, 'A', 0xD8, 0x3D, 0xDE, 0x00, 0})},
        {TEncoding::ANSI(), allBytes()},
    };
    for (const auto &[encoding, input] : cases) {
        const String whole = encoding->GetString(input);
        for (std::size_t cut = 0; cut <= input.size(); ++cut)
            EXPECT_EQ(decodeInChunks(encoding, input, cut), whole) << "cut " << cut;
    }
}

TEST(TEncoding, PreamblesAndTheirDetection)
{
    EXPECT_EQ(TEncoding::UTF8()->GetPreamble(), bytes({0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(TEncoding::Unicode()->GetPreamble(), bytes({0xFF, 0xFE}));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetPreamble(), bytes({0xFE, 0xFF}));
    EXPECT_TRUE(TEncoding::ASCII()->GetPreamble().empty());
    EXPECT_TRUE(TEncoding::ANSI()->GetPreamble().empty());

    // A mark counts only when complete and at the very start; FF FE 00 00 is read as UTF-16
    // although UTF-32 begins the same way.
    const std::pair<TBytes, const TEncoding *> cases[] = {
        {bytes({0xEF, 0xBB, 0xBF}), TEncoding::UTF8()},
        {bytes({0xEF, 0xBB}), nullptr},
        {bytes({0xFF, 0xFE, 0, 0}), TEncoding::Unicode()},
        {bytes({0xFE, 0xFF, 'A'}), TEncoding::BigEndianUnicode()},
        {bytes({'a', 0xFF, 0xFE}), nullptr},
        {TBytes(), nullptr},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(TEncoding::FromPreamble(input.data(), input.size()), expected);
}
} // namespace
