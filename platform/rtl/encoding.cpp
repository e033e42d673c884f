/*
 * Turns UTF-16 program text into bytes and back for ASCII, Windows-1252, UTF-8 and UTF-16 in both
 * byte orders. Writing is one call to GetBytes, which leaves the byte-order mark to GetPreamble.
 * Reading goes through a decoder from NewDecoder: the caller provides room for MaxChars units,
 * passes the chunks in order to Decode and ends with Finish. The UTF-8 and UTF-16 decoders keep
 * unfinished bytes between calls, so each input needs its own decoder. The encodings are shared
 * constant objects that callers do not delete.
 */
#include "platform/rtl/encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t ReplacementChar = 0xFFFD;
using CharTable = std::array<char16_t, 256>;

// Windows-1252 at 80..9F; the bytes 81, 8D, 8F, 90 and 9D keep their C1 code points.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes from 80 up decode to "?", which is also how byteOf sees that the table lacks those
// characters.
CharTable asciiTable()
{
    CharTable table{};
    for (int b = 0; b < 256; ++b)
        table[b] = b < 128 ? char16_t(b) : u'?';
    return table;
}

// Outside 80..9F a Windows-1252 byte equals its code point: E9 is U+00E9.
CharTable ansiTable()
{
    CharTable table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    return table;
}

class TableDecoder final : public TTextDecoder {
public:
    explicit TableDecoder(const CharTable &table) : FTable(table) {}
    std::size_t MaxChars(std::size_t size) const override { return size; }
    char16_t *Decode(const Byte *data, std::size_t size, char16_t *out) override
    {
        std::size_t i = 0;
#ifdef __SSE2__
        // Both tables map 00..7F to themselves: widen sixteen such bytes at a time.
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= size; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            // The mask has a bit for each byte of 80 or above, so one such byte sends the whole
            // block through the table.
            if (_mm_movemask_epi8(block) != 0) {
                lookUp(data + i, 16, out + i);
                continue;
            }
            // Interleaving with zero puts a zero byte after each data byte, which makes a
            // little-endian 16-bit character.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(block, zero));
        }
#endif
        // Takes the last bytes that fill no block, or the whole input when SSE2 is not available.
        lookUp(data + i, size - i, out + i);
        return out + size;
    }
    char16_t *Finish(char16_t *out) override { return out; }

private:
    void lookUp(const Byte *data, std::size_t size, char16_t *out) const
    {
        for (std::size_t i = 0; i < size; ++i)
            out[i] = FTable[data[i]];
    }

    // Refers to the table inside the TableEncoding, which must therefore outlive its decoders.
    const CharTable &FTable;
};

// One byte per character through a table; characters the table does not
// hold are written as "?", a surrogate pair as one "?".
class TableEncoding final : public TEncoding {
public:
    explicit TableEncoding(CharTable table) : FTable(table) {}

    TBytes GetBytes(const String &text) const override
    {
        TBytes out;
        out.reserve(std::size_t(text.size()));
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            // Skipping the low half leaves the high half in c; no table holds it, so the pair
            // gives one "?".
            if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
                ++i;
            out.push_back(byteOf(c));
        }
        return out;
    }
    TBytes GetPreamble() const override { return {}; }
    std::unique_ptr<TTextDecoder> NewDecoder() const override { return std::make_unique<TableDecoder>(FTable); }

private:
    Byte byteOf(char16_t c) const
    {
        // These characters can only sit at their own index, so one comparison replaces a search.
        // The ASCII table has "?" at E9, so U+00E9 is written as "?".
        if (c < 0x80 || (c >= 0xA0 && c < 0x100))
            return FTable[c] == c ? Byte(c) : Byte('?');
        // Characters outside those ranges can only be in 80..9F: U+20AC is found at index 80
        // (hex), which is its byte.
        const auto *end = FTable.data() + 0xA0;
        const auto *found = std::find(FTable.data() + 0x80, end, c);
        return found != end ? Byte(found - FTable.data()) : Byte('?');
    }

    CharTable FTable;
};

bool isContinuation(Byte b) { return (b & 0xC0) == 0x80; }

// Length of the sequence that a UTF-8 lead byte opens, 1 for any other byte.
int utf8SequenceLength(Byte b)
{
    if (b >= 0xF0 && b <= 0xF7)
        return 4;
    if (b >= 0xE0)
        return b <= 0xEF ? 3 : 1;
    return b >= 0xC0 ? 2 : 1;
}

// Hands Qt's UTF-8 decoder only chunks that end on a sequence boundary: the
// open sequence at the end of a chunk is held back and put before the next.
class Utf8Decoder final : public TTextDecoder {
public:
    // Held bytes count too, so the room has to be asked for again before each Decode.
    std::size_t MaxChars(std::size_t size) const override { return size + FHeldCount + 1; }

    char16_t *Decode(const Byte *data, std::size_t size, char16_t *out) override
    {
        if (size == 0)
            return out;
        if (FHeldCount > 0) {
            // With E2 82 held from U+20AC, need is 3 - 2 = 1, and a following AC completes the
            // character.
            const std::size_t need = std::size_t(utf8SequenceLength(FHeld[0])) - FHeldCount;
            std::size_t taken = 0;
            while (taken < need && taken < size && isContinuation(data[taken]))
                FHeld[FHeldCount++] = data[taken++];
            data += taken;
            size -= taken;
            if (taken < need && size == 0) // the chunk ended inside the sequence
                return out;
            // The sequence is now complete, or broken off by a byte that does not continue it;
            // Qt's decoder judges which and replaces a broken one.
            out = convert(FHeld, FHeldCount, out);
            FHeldCount = 0;
        }
        const std::size_t tail = openTail(data, size);
        out = convert(data, size - tail, out);
        // At most three bytes are held, which leaves room in FHeld for the last byte of a
        // four-byte sequence.
        std::memcpy(FHeld, data + size - tail, tail);
        FHeldCount = tail;
        return out;
    }

    char16_t *Finish(char16_t *out) override
    {
        // Bytes still held here were cut off by the end of the input and come out as replacement
        // characters.
        out = convert(FHeld, FHeldCount, out);
        FHeldCount = 0;
        return out;
    }

private:
    // Number of bytes at the end that belong to a sequence not yet complete.
    static std::size_t openTail(const Byte *data, std::size_t size)
    {
        // An open sequence has at most three bytes. In 41 E2 82 the lead E2 is found at back = 2
        // and needs 3, so two bytes are held back.
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
            const Byte b = data[size - back];
            if (isContinuation(b))
                continue;
            return std::size_t(utf8SequenceLength(b)) > back ? back : 0;
        }
        return 0;
    }

    char16_t *convert(const Byte *data, std::size_t size, char16_t *out)
    {
        if (size == 0)
            return out;
        const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
        return reinterpret_cast<char16_t *>(FQtDecoder.appendToBuffer(reinterpret_cast<QChar *>(out), bytes));
    }

    // Stateless, because this class carries bytes over between chunks itself. The other flag keeps
    // a leading byte-order mark as U+FEFF, so skipping the mark is up to the caller.
    QStringDecoder FQtDecoder{QStringConverter::Utf8,
                              QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    Byte FHeld[4] = {};
    std::size_t FHeldCount = 0;
};

class Utf8Encoding final : public TEncoding {
public:
    TBytes GetBytes(const String &text) const override
    {
        const QByteArray utf8 = text.toUtf8();
        return TBytes(utf8.begin(), utf8.end());
    }
    TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
    std::unique_ptr<TTextDecoder> NewDecoder() const override { return std::make_unique<Utf8Decoder>(); }
};

// UTF-16 code units pass through unchanged, unpaired surrogates included; an
// odd byte at the end of a chunk waits for its partner.
template <bool BigEndian>
class Utf16Decoder final : public TTextDecoder {
public:
    // The extra unit covers an odd byte: five bytes give two units and then U+FFFD from Finish.
    std::size_t MaxChars(std::size_t size) const override { return size / 2 + 1; }

    char16_t *Decode(const Byte *data, std::size_t size, char16_t *out) override
    {
        std::size_t i = 0;
        if (FHasOddByte && size > 0) {
            *out++ = unit(FOddByte, data[0]);
            FHasOddByte = false;
            i = 1;
        }
        for (; i + 1 < size; i += 2)
            *out++ = unit(data[i], data[i + 1]);
        if (i < size) {
            FOddByte = data[i];
            FHasOddByte = true;
        }
        return out;
    }

    char16_t *Finish(char16_t *out) override
    {
        if (FHasOddByte)
            *out++ = ReplacementChar;
        FHasOddByte = false;
        return out;
    }

private:
    static char16_t unit(Byte first, Byte second)
    {
        // The bytes 20 AC give U+20AC in big-endian order, and AC 20 give it in little-endian
        // order.
        return BigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }

    Byte FOddByte = 0;
    bool FHasOddByte = false;
};

template <bool BigEndian>
class Utf16Encoding final : public TEncoding {
public:
    TBytes GetBytes(const String &text) const override
    {
        TBytes out;
        out.reserve(std::size_t(text.size()) * 2);
        for (const QChar c : text) {
            // Splitting by value makes the output independent of the machine's own byte order.
            const Byte high = Byte(c.unicode() >> 8), low = Byte(c.unicode() & 0xFF);
            out.push_back(BigEndian ? high : low);
            out.push_back(BigEndian ? low : high);
        }
        return out;
    }
    TBytes GetPreamble() const override { return BigEndian ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
    std::unique_ptr<TTextDecoder> NewDecoder() const override
    {
        return std::make_unique<Utf16Decoder<BigEndian>>();
    }
};
} // namespace

String TEncoding::GetString(const TBytes &bytes) const
{
    return GetString(bytes.data(), bytes.size());
}

String TEncoding::GetString(const Byte *data, std::size_t size) const
{
    // The whole input is one chunk, and the same buffer serves Decode and Finish. A byte-order
    // mark at the start is not skipped here.
    const auto decoder = NewDecoder();
    std::vector<char16_t> chars(decoder->MaxChars(size));
    char16_t *end = decoder->Decode(data, size, chars.data());
    end = decoder->Finish(end);
    return String(reinterpret_cast<const QChar *>(chars.data()), end - chars.data());
}

bool TEncoding::StartsWithPreamble(const Byte *data, std::size_t size) const
{
    const TBytes preamble = GetPreamble();
    // An empty preamble would match everything, so it is refused. The size is tested before
    // std::equal, which would otherwise read past short input.
    return !preamble.empty() && size >= preamble.size() && std::equal(preamble.begin(), preamble.end(), data);
}

const TEncoding *TEncoding::FromPreamble(const Byte *data, std::size_t size)
{
    // The three marks start with different bytes, so the order of the tests does not matter.
    for (const TEncoding *encoding : {UTF8(), Unicode(), BigEndianUnicode()})
        if (encoding->StartsWithPreamble(data, size))
            return encoding;
    return nullptr;
}

const TEncoding *TEncoding::ASCII()
{
    // Built once on the first call, even when several threads make it together; the other
    // encodings below work the same way.
    static const TableEncoding encoding(asciiTable());
    return &encoding;
}

const TEncoding *TEncoding::ANSI()
{
    static const TableEncoding encoding(ansiTable());
    return &encoding;
}

const TEncoding *TEncoding::UTF8()
{
    static const Utf8Encoding encoding;
    return &encoding;
}

const TEncoding *TEncoding::Unicode()
{
    static const Utf16Encoding<false> encoding;
    return &encoding;
}

const TEncoding *TEncoding::BigEndianUnicode()
{
    static const Utf16Encoding<true> encoding;
    return &encoding;
}

const TEncoding *TEncoding::Default()
{
    // The same object as ANSI(), so the two pointers compare equal.
    return ANSI();
}
