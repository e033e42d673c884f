#include "utility/textsearch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "utility/textfileencoding.h"

namespace {
constexpr std::size_t Capacity = 256 * 1024; // bytes of the file at hand
constexpr std::size_t FirstRead = Capacity / 2;
constexpr int64 UnknownSizeLimit = int64(16) << 20;
constexpr std::size_t UnitRoom = 6; // the least room a UTF-16 read needs
constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();
// Characters around a piece of a long line that the lowering may look at.
constexpr qsizetype ContextMargin = 32;
// Zero bytes of a hole that are read: more than a kept line holds, also as
// UTF-16.
constexpr int64 KeptHoleBytes = 64 * 1024;

Byte foldAscii(Byte b)
{
    return (b >= 'A' && b <= 'Z') ? Byte(b | 0x20) : b;
}

bool isLineEnd(Byte b)
{
    return b == '\n' || b == '\r';
}

// The bit that tells the two cases of an ASCII letter apart, for a folded
// (lower-case) letter; 0 for every other byte, which only equals itself.
Byte caseBit(Byte folded, bool fold)
{
    return fold && folded >= 'a' && folded <= 'z' ? 0x20 : 0;
}

#ifdef __SSE2__
// ---- Blocks of bytes, 16 or 32 at a time

// A lane set answers each block with a mask, one bit per byte, so that every
// scan is written once over the width. The 32-byte set is compiled for AVX2
// alone and runs where the processor has it; the 16-byte set takes what is
// left. Vectors never leave a lane set: scans see the masks only.
#define SCAN_INLINE __attribute__((always_inline)) inline
#define AVX2_CODE __attribute__((target("avx2")))

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

struct TSse2Lanes {
    static constexpr std::size_t Width = 16;
    __m128i First, Last, FirstCase, LastCase, LineFeeds;

    // Folded, a letter's byte is compared with the case bit set: only its
    // two cases give it.
    explicit TSse2Lanes(Byte first = 0, Byte last = 0, bool fold = false)
        : First(_mm_set1_epi8(char(first))), Last(_mm_set1_epi8(char(last))),
          FirstCase(_mm_set1_epi8(char(caseBit(first, fold)))), LastCase(_mm_set1_epi8(char(caseBit(last, fold)))),
          LineFeeds(_mm_setzero_si128())
    {
    }

    static __m128i Load(const Byte *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static unsigned Mask(__m128i bytes) { return unsigned(_mm_movemask_epi8(bytes)); }
    static __m128i Equal(__m128i block, char b) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(b)); }

    // Positions whose byte equals First and whose byte n - 1 further equals Last.
    unsigned Candidates(const Byte *head, const Byte *tail) const
    {
        return Mask(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(Load(head), FirstCase), First),
                                  _mm_cmpeq_epi8(_mm_or_si128(Load(tail), LastCase), Last)));
    }

    static unsigned HighBytes(const Byte *p) { return Mask(Load(p)); }
    static unsigned LineEnds(const Byte *p)
    {
        const __m128i block = Load(p);
        return Mask(_mm_or_si128(Equal(block, '\r'), Equal(block, '\n')));
    }

    // Adds the block's line feeds to the byte lanes (a match is -1, so
    // subtracting counts it) and gives its carriage returns.
    unsigned AddLineFeeds(const Byte *p)
    {
        const __m128i block = Load(p);
        LineFeeds = _mm_sub_epi8(LineFeeds, Equal(block, '\n'));
        return Mask(Equal(block, '\r'));
    }

    int64 TakeLineFeeds()
    {
        const __m128i sums = _mm_sad_epu8(LineFeeds, _mm_setzero_si128());
        LineFeeds = _mm_setzero_si128();
        return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
};

struct TAvx2Lanes {
    static constexpr std::size_t Width = 32;
    __m256i First, Last, FirstCase, LastCase, LineFeeds;

    AVX2_CODE explicit TAvx2Lanes(Byte first = 0, Byte last = 0, bool fold = false)
        : First(_mm256_set1_epi8(char(first))), Last(_mm256_set1_epi8(char(last))),
          FirstCase(_mm256_set1_epi8(char(caseBit(first, fold)))),
          LastCase(_mm256_set1_epi8(char(caseBit(last, fold)))), LineFeeds(_mm256_setzero_si256())
    {
    }

    AVX2_CODE static __m256i Load(const Byte *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    AVX2_CODE static unsigned Mask(__m256i bytes) { return unsigned(_mm256_movemask_epi8(bytes)); }
    AVX2_CODE static __m256i Equal(__m256i block, char b) { return _mm256_cmpeq_epi8(block, _mm256_set1_epi8(b)); }

    AVX2_CODE unsigned Candidates(const Byte *head, const Byte *tail) const
    {
        return Mask(_mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(Load(head), FirstCase), First),
                                     _mm256_cmpeq_epi8(_mm256_or_si256(Load(tail), LastCase), Last)));
    }

    AVX2_CODE static unsigned HighBytes(const Byte *p) { return Mask(Load(p)); }

    AVX2_CODE unsigned AddLineFeeds(const Byte *p)
    {
        const __m256i block = Load(p);
        LineFeeds = _mm256_sub_epi8(LineFeeds, Equal(block, '\n'));
        return Mask(Equal(block, '\r'));
    }

    AVX2_CODE int64 TakeLineFeeds()
    {
        const __m256i sums = _mm256_sad_epu8(LineFeeds, _mm256_setzero_si256());
        LineFeeds = _mm256_setzero_si256();
        return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) + _mm256_extract_epi64(sums, 2) +
               _mm256_extract_epi64(sums, 3);
    }
};

// Line ends in whole blocks from i on, which moves past them.
template <class Lanes>
SCAN_INLINE int64 countLineEndsIn(Lanes lanes, const Byte *p, std::size_t &i, std::size_t end)
{
    int64 count = 0;
    while (i + Lanes::Width <= end) {
        // Each lane holds at most 255 before the lanes are added up.
        for (int blocks = 0; blocks < 255 && i + Lanes::Width <= end; ++blocks, i += Lanes::Width) {
            for (unsigned crs = lanes.AddLineFeeds(p + i); crs != 0; crs &= crs - 1) {
                const std::size_t at = i + std::size_t(__builtin_ctz(crs));
                count += (at + 1 < end && p[at + 1] == '\n') ? 0 : 1;
            }
        }
        count += lanes.TakeLineFeeds();
    }
    return count;
}

AVX2_CODE int64 countLineEndsAvx2(const Byte *p, std::size_t &i, std::size_t end)
{
    return countLineEndsIn(TAvx2Lanes(), p, i, end);
}
#endif


// ---- Scanning the bytes

std::size_t findLineEnd(const Byte *p, std::size_t from, std::size_t end)
{
    std::size_t i = from;
#ifdef __SSE2__
    for (; i + TSse2Lanes::Width <= end; i += TSse2Lanes::Width)
        if (const unsigned hits = TSse2Lanes::LineEnds(p + i); hits != 0)
            return i + std::size_t(__builtin_ctz(hits));
#endif
    for (; i < end; ++i)
        if (isLineEnd(p[i]))
            return i;
    return end;
}

// Just past the last line end in [from, end), or from when there is none.
std::size_t lineStartBefore(const Byte *p, std::size_t from, std::size_t end)
{
    const void *lf = end > from ? memrchr(p + from, '\n', end - from) : nullptr;
    const std::size_t after = lf ? std::size_t(static_cast<const Byte *>(lf) - p) + 1 : from;
    const void *cr = end > after ? memrchr(p + after, '\r', end - after) : nullptr;
    return cr ? std::size_t(static_cast<const Byte *>(cr) - p) + 1 : after;
}

// Line ends in [from, end); CR LF counts once. The range never splits a pair.
int64 countLineEnds(const Byte *p, std::size_t from, std::size_t end)
{
    int64 count = 0;
    std::size_t i = from;
#ifdef __SSE2__
    if (hasAvx2())
        count += countLineEndsAvx2(p, i, end);
    count += countLineEndsIn(TSse2Lanes(), p, i, end);
#endif
    for (; i < end; ++i)
        count += p[i] == '\n' || (p[i] == '\r' && !(i + 1 < end && p[i + 1] == '\n'));
    return count;
}

// ---- UTF-16 files as bytes: each code unit becomes 1 to 3 bytes in the
// manner of UTF-8 (lone surrogates included), so the byte search serves
// them too and the units come back unchanged.

Byte *putUnit(char16_t u, Byte *out)
{
    if (u < 0x80) {
        *out++ = Byte(u);
    } else if (u < 0x800) {
        *out++ = Byte(0xC0 | (u >> 6));
        *out++ = Byte(0x80 | (u & 0x3F));
    } else {
        *out++ = Byte(0xE0 | (u >> 12));
        *out++ = Byte(0x80 | ((u >> 6) & 0x3F));
        *out++ = Byte(0x80 | (u & 0x3F));
    }
    return out;
}

QByteArray unitBytes(const String &text)
{
    QByteArray out(text.size() * 3, Qt::Uninitialized);
    Byte *const begin = reinterpret_cast<Byte *>(out.data());
    Byte *end = begin;
    for (const QChar c : text)
        end = putUnit(c.unicode(), end);
    out.truncate(end - begin);
    return out;
}

class TUnitDecoder final : public TTextDecoder {
public:
    std::size_t MaxChars(std::size_t size) const override { return size; }
    char16_t *Decode(const Byte *data, std::size_t size, char16_t *out) override
    {
        for (std::size_t i = 0; i < size; ++i) {
            const Byte b = data[i];
            if (FNeed > 0) {
                FUnit = char16_t(FUnit << 6 | (b & 0x3F));
                if (--FNeed == 0)
                    *out++ = FUnit;
            } else if (b < 0x80) {
                *out++ = b;
            } else {
                FNeed = b >= 0xE0 ? 2 : 1;
                FUnit = char16_t(b & (b >= 0xE0 ? 0x0F : 0x1F));
            }
        }
        return out;
    }
    char16_t *Finish(char16_t *out) override { return out; }

private:
    char16_t FUnit = 0;
    int FNeed = 0;
};

// ---- Matching a decoded line

// The locale's lowering of each ASCII character, worked out once per pattern.
struct TAsciiLower {
    std::array<char16_t, 128> Map{};
    bool Complete = false; // every character lowers to one character
    bool FoldSafe = false; // and to its ASCII lower case or to a non-ASCII one
};

TAsciiLower asciiLowerOf(const TLocaleLowering &lowering)
{
    // ASCII has no context rules, so one call lowers the characters apart.
    String ascii(128, Qt::Uninitialized);
    for (int c = 0; c < 128; ++c)
        ascii[c] = QChar(c);
    const String lower = lowering.Lower(ascii);
    TAsciiLower table;
    table.Complete = lower.size() == 128;
    table.FoldSafe = table.Complete;
    for (int c = 0; c < 128 && table.Complete; ++c) {
        table.Map[c] = lower[c].unicode();
        table.FoldSafe = table.FoldSafe && (table.Map[c] >= 0x80 || table.Map[c] == foldAscii(Byte(c)));
    }
    return table;
}

bool isAscii(QStringView line)
{
    char16_t all = 0;
    for (const QChar c : line)
        all |= c.unicode();
    return all < 0x80;
}

// Where the text stands in a line; Start is -1 for no hit.
struct THit {
    qsizetype Start = -1;
    qsizetype Length = 0;
    bool Found() const { return Start >= 0; }
};

// The test of the plain loop: line contains text, or AnsiLowerCase (line)
// contains AnsiLowerCase (text); ASCII lines are lowered through the table.
// Holds no state of a search: the caller lends the scratch.
class TLineMatcher {
public:
    TLineMatcher(const String &text, bool caseSensitive)
        : FCaseSensitive(caseSensitive), FAscii(asciiLowerOf(FLowering)),
          FNeedle(caseSensitive ? text : FLowering.Lower(text))
    {
    }

    // The text the lines are searched for: lowered unless case sensitive.
    const String &Needle() const { return FNeedle; }
    bool CaseSensitive() const { return FCaseSensitive; }
    bool FoldSafe() const { return FAscii.FoldSafe; }
    bool LowersAsNow() const { return FLowering.IsCurrent(); }

    // The first hit in line, in the line's own positions (where the lowering
    // changes the length of a line that is kept whole, only that it is one).
    THit Find(QStringView line, std::vector<char16_t> &lowered) const
    {
        if (FCaseSensitive)
            return hitAt(line.indexOf(FNeedle));
        if (FAscii.Complete && isAscii(line)) {
            lowered.resize(std::size_t(line.size()));
            std::transform(line.begin(), line.end(), lowered.begin(),
                           [this](QChar c) { return FAscii.Map[c.unicode()]; });
            return hitAt(QStringView(lowered.data(), line.size()).indexOf(FNeedle));
        }
        const String lower = FLowering.Lower(line);
        const qsizetype at = lower.indexOf(FNeedle);
        if (at < 0 || lower.size() == line.size() || line.size() <= MaxKeptLineLength)
            return hitAt(at);
        // The lowering changed the length (as of U+0130): the hit spans the
        // characters whose lowering reaches into it.
        const qsizetype start = reach(line, at + 1) - 1;
        return {start, std::max(start, reach(line, at + FNeedle.size())) - start};
    }

private:
    THit hitAt(qsizetype at) const { return {at, at < 0 ? 0 : FNeedle.size()}; }

    // The shortest start of line whose lowering has at least length characters.
    qsizetype reach(QStringView line, qsizetype length) const
    {
        qsizetype low = 0, high = line.size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (FLowering.Lower(line.left(middle)).size() >= length)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    bool FCaseSensitive;
    TLocaleLowering FLowering;
    TAsciiLower FAscii;
    String FNeedle;
};

// Characters of a line that keptLine looks at: from its start, and from
// AroundStart on (the whole line twice for a line at hand).
struct TLineChars {
    QStringView Head;
    QStringView Around;
    qsizetype AroundStart = 0;

    QChar At(qsizetype i) const { return i < Head.size() ? Head[i] : Around[i - AroundStart]; }
    QStringView Mid(qsizetype start, qsizetype end) const
    {
        return end <= Head.size() ? Head.sliced(start, end - start) : Around.sliced(start - AroundStart, end - start);
    }
};

// The line of length characters as it is kept: whole when it is short
// enough, else MaxKeptLineLength characters of it, from its start when the
// first hit lies there, else with the hit in the middle, and a mark at each
// end that cuts. No end splits a surrogate pair.
String keptLine(const TLineChars &chars, qsizetype length, THit hit)
{
    if (length <= MaxKeptLineLength)
        return chars.Mid(0, length).toString();
    const auto splitsPair = [&](qsizetype at) {
        return at > 0 && at < length && chars.At(at - 1).isHighSurrogate() && chars.At(at).isLowSurrogate();
    };
    qsizetype start = 0;
    qsizetype end = MaxKeptLineLength;
    end -= splitsPair(end);
    if (hit.Start + hit.Length > end) {
        const qsizetype before = std::max<qsizetype>(0, (MaxKeptLineLength - hit.Length) / 2);
        start = std::clamp<qsizetype>(hit.Start - before, 0, length - MaxKeptLineLength);
        end = start + MaxKeptLineLength;
        start += splitsPair(start);
        end -= splitsPair(end);
    }
    String kept;
    kept.reserve(end - start + 2);
    if (start > 0)
        kept += QChar(CutLineMark);
    kept += chars.Mid(start, end);
    if (end < length)
        kept += QChar(CutLineMark);
    return kept;
}

String keptLine(QStringView line, THit hit)
{
    return keptLine(TLineChars{line, line, 0}, line.size(), hit);
}

// ---- The byte prefilter: positions where a match may start

// Bytes whose presence a matching line needs: the text in the file's bytes
// (case sensitive) or the lowered text in ASCII, compared folded. In the
// folded search every byte of 80 or above is a candidate too (HighBytes),
// since such characters may lower to ASCII ones, except where the encoding
// reads them all as "?". Inactive: every line is a candidate.
struct TPrefilter {
    QByteArray Bytes;
    bool Active = false;
    bool Fold = false;
    bool HighBytes = false;
    bool NeverMatches = false;

    bool MatchesAt(const Byte *p) const
    {
        const auto *n = reinterpret_cast<const Byte *>(Bytes.constData());
        if (!Fold)
            return std::memcmp(p, n, std::size_t(Bytes.size())) == 0;
        for (qsizetype k = 0; k < Bytes.size(); ++k)
            if (foldAscii(p[k]) != n[k])
                return false;
        return true;
    }

    // The first candidate position in [from, end), or NotFound.
    std::size_t Find(const Byte *p, std::size_t from, std::size_t end) const;
};

#ifdef __SSE2__
// The first candidate in whole blocks from i on, or NotFound with i moved
// past the blocks looked at.
template <class Lanes>
SCAN_INLINE std::size_t findCandidateIn(const TPrefilter &filter, const Byte *p, std::size_t &i, std::size_t end)
{
    const auto n = std::size_t(filter.Bytes.size());
    const Lanes lanes(Byte(filter.Bytes[0]), Byte(filter.Bytes[n - 1]), filter.Fold);
    const bool high = filter.Fold && filter.HighBytes;
    // The first candidate of one block at i, or NotFound.
    const auto firstIn = [&](std::size_t at, unsigned hits, unsigned highs) {
        for (; hits != 0; hits &= hits - 1) {
            const unsigned bit = unsigned(__builtin_ctz(hits));
            if ((highs >> bit & 1) != 0 || filter.MatchesAt(p + at + bit))
                return at + bit;
        }
        return NotFound;
    };
    // Two blocks a turn: most of them hold no candidate.
    constexpr std::size_t W = Lanes::Width;
    for (; i + n - 1 + 2 * W <= end; i += 2 * W) {
        const unsigned highs = high ? lanes.HighBytes(p + i) : 0;
        const unsigned nextHighs = high ? lanes.HighBytes(p + i + W) : 0;
        const unsigned hits = lanes.Candidates(p + i, p + i + n - 1) | highs;
        const unsigned nextHits = lanes.Candidates(p + i + W, p + i + W + n - 1) | nextHighs;
        if ((hits | nextHits) == 0)
            continue;
        if (const std::size_t at = firstIn(i, hits, highs); at != NotFound)
            return at;
        if (const std::size_t at = firstIn(i + W, nextHits, nextHighs); at != NotFound)
            return at;
    }
    for (; i + n - 1 + W <= end; i += W) {
        const unsigned highs = high ? lanes.HighBytes(p + i) : 0;
        if (const std::size_t at = firstIn(i, lanes.Candidates(p + i, p + i + n - 1) | highs, highs); at != NotFound)
            return at;
    }
    return NotFound;
}

AVX2_CODE std::size_t findCandidateAvx2(const TPrefilter &filter, const Byte *p, std::size_t &i, std::size_t end)
{
    return findCandidateIn<TAvx2Lanes>(filter, p, i, end);
}
#endif

std::size_t TPrefilter::Find(const Byte *p, std::size_t from, std::size_t end) const
{
    if (!Active)
        return from < end ? from : NotFound;
    std::size_t i = from;
#ifdef __SSE2__
    if (const std::size_t at = hasAvx2() ? findCandidateAvx2(*this, p, i, end) : NotFound; at != NotFound)
        return at;
    if (const std::size_t at = findCandidateIn<TSse2Lanes>(*this, p, i, end); at != NotFound)
        return at;
#endif
    const auto n = std::size_t(Bytes.size());
    for (; i < end; ++i)
        if ((HighBytes && p[i] >= 0x80) || (i + n <= end && MatchesAt(p + i)))
            return i;
    return NotFound;
}

// For the case-sensitive search: the text's bytes where the decoding maps
// bytes to characters one to one on them (not for "?" in ASCII, which every
// byte above 7F gives, nor U+FFFD in UTF-8, which every broken byte gives).
TPrefilter exactPrefilter(const String &text, const TEncoding *encoding, bool units)
{
    TPrefilter filter;
    filter.Bytes = units ? unitBytes(text) : [&] {
        const TBytes bytes = encoding->GetBytes(text);
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }();
    const auto *data = reinterpret_cast<const Byte *>(filter.Bytes.constData());
    if (!units && encoding->GetString(data, std::size_t(filter.Bytes.size())) != text) {
        filter.NeverMatches = true; // a character that this encoding never gives
        return filter;
    }
    const bool ambiguous = !units && ((encoding == TEncoding::ASCII() && text.contains(u'?')) ||
                                      (encoding == TEncoding::UTF8() && text.contains(QChar(0xFFFD))));
    filter.Active = !ambiguous && !filter.Bytes.isEmpty();
    return filter;
}

TPrefilter foldedPrefilter(const TLineMatcher &matcher, const TEncoding *encoding)
{
    TPrefilter filter;
    const String &needle = matcher.Needle();
    const bool asciiReading = encoding == TEncoding::ASCII();
    filter.Active = matcher.FoldSafe() && isAscii(needle) && !needle.isEmpty() &&
                    !(asciiReading && needle.contains(u'?'));
    filter.Fold = true;
    filter.HighBytes = !asciiReading;
    if (filter.Active) {
        filter.Bytes = needle.toLatin1();
        for (char &b : filter.Bytes)
            b = char(foldAscii(Byte(b)));
    }
    return filter;
}

// ---- Matching a line too long for the buffer, piece by piece

class TPieceMatcher {
public:
    TPieceMatcher(const TLineMatcher &matcher, std::vector<char16_t> &lowered)
        : FMatcher(matcher), FLowered(lowered),
          FOverlap(matcher.CaseSensitive() ? matcher.Needle().size() - 1
                                           : 2 * matcher.Needle().size() + 2 * ContextMargin)
    {
    }

    bool Matched() const { return FHit.Found(); }

    void Feed(const char16_t *chars, qsizetype count)
    {
        FHead += QStringView(chars, std::min(count, std::max<qsizetype>(0, KeptReach - FHead.size())));
        if (FHit.Found())
            keepAround(chars, count);
        else
            search(chars, count);
        FLength += count;
    }

    // The line as it is kept, once it is fed to its end.
    String Kept() const { return keptLine(TLineChars{FHead, FAround, FAroundStart}, FLength, FHit); }

private:
    // Characters on either side of a position that keptLine may look at.
    static constexpr qsizetype KeptReach = MaxKeptLineLength + 1;

    // Looks for the text where it may stand across the last piece and this
    // one; keeps what keptLine may need before a hit that the next piece
    // begins or holds.
    void search(const char16_t *chars, qsizetype count)
    {
        FRecent.insert(FRecent.end(), chars, chars + count);
        const auto held = qsizetype(FRecent.size());
        const qsizetype from = held - std::min(held, std::max<qsizetype>(FOverlap, 0) + count);
        const THit hit = FMatcher.Find(QStringView(FRecent.data() + from, held - from), FLowered);
        const qsizetype recentStart = FLength + count - held; // the line position of FRecent[0]
        if (hit.Found()) {
            FHit = {recentStart + from + hit.Start, hit.Length};
            FAroundStart = std::max(recentStart, FHit.Start - KeptReach);
            FAround = QStringView(FRecent.data() + (FAroundStart - recentStart), FRecent.data() + held)
                          .left(FHit.Start + KeptReach - FAroundStart)
                          .toString();
            FRecent = {};
            return;
        }
        const qsizetype keep = std::min(held, std::max<qsizetype>(FOverlap, 0) + KeptReach);
        FRecent.erase(FRecent.begin(), FRecent.end() - std::ptrdiff_t(keep));
    }

    void keepAround(const char16_t *chars, qsizetype count)
    {
        const qsizetype wanted = FHit.Start + KeptReach - (FAroundStart + FAround.size());
        FAround += QStringView(chars, std::clamp<qsizetype>(wanted, 0, count));
    }

    const TLineMatcher &FMatcher;
    std::vector<char16_t> &FLowered;
    qsizetype FOverlap;
    qsizetype FLength = 0; // characters fed so far
    String FHead;          // the first characters of the line
    std::vector<char16_t> FRecent; // the last characters fed, until a hit
    THit FHit;
    String FAround; // from FAroundStart on, around the first hit
    qsizetype FAroundStart = 0;
};
} // namespace

// ---- The pattern

// The prefilters depend on the encoding of a file: one for each encoding
// that the search reads in (UTF-16 files are searched as unit bytes).
struct TTextPattern::TCompiled {
    TCompiled(const String &text, bool caseSensitive)
        : Matcher(text, caseSensitive),
          NeverMatches(Matcher.Needle().contains(u'\n') || Matcher.Needle().contains(u'\r')),
          ReadsHoles(Matcher.Needle().contains(QChar(0))), Units(prefilterFor(nullptr)),
          Ascii(prefilterFor(TEncoding::ASCII())), Utf8(prefilterFor(TEncoding::UTF8())),
          Ansi(prefilterFor(TEncoding::ANSI()))
    {
    }

    // For the three 8-bit encodings the reader may be opened with, or units.
    const TPrefilter &PrefilterFor(const TEncoding *encoding, bool units) const
    {
        if (units)
            return Units;
        return encoding == TEncoding::ASCII() ? Ascii : encoding == TEncoding::UTF8() ? Utf8 : Ansi;
    }

    TLineMatcher Matcher;
    bool NeverMatches; // a text with a line break
    bool ReadsHoles;   // zeros may be part of a hit
    TPrefilter Units, Ascii, Utf8, Ansi;

private:
    TPrefilter prefilterFor(const TEncoding *encoding) const
    {
        return Matcher.CaseSensitive() ? exactPrefilter(Matcher.Needle(), encoding, encoding == nullptr)
                                       : foldedPrefilter(Matcher, encoding);
    }
};

TTextPattern::TTextPattern(const String &text, bool caseSensitive)
    : FCompiled(std::make_shared<const TCompiled>(text, caseSensitive))
{
}

namespace {
// ---- The search of one open file

class TFileSearch {
public:
    TFileSearch(int handle, int64 limit, const TTextPattern::TCompiled &pattern, int32 maxLines,
                TKxStringIntList &lines, const std::atomic<bool> *stop)
        : FHandle(handle), FLeft(limit), FPattern(pattern), FMatcher(pattern.Matcher),
          FMaxLines(std::max(maxLines, 1)), FLines(lines), FStop(stop), FBuffer(buffer())
    {
    }

    int32 Run();

private:
    enum TStep { stGoOn, stDone, stFailed };

    static std::vector<Byte> &buffer()
    {
        thread_local std::vector<Byte> bytes(Capacity);
        return bytes;
    }

    bool Start();
    TStep SearchLines();
    TStep LongLine();
    bool Refill(std::size_t keepFrom);
    bool ReadMore(std::size_t room);
    void SkipHole();
    void Transcode(const Byte *data, std::size_t size);
    TStep TestLine(std::size_t from, std::size_t end);
    bool Full() const { return Capacity - FEnd < (FUtf16 ? UnitRoom : 1); }
    TStep AddLine(const String &text);
    TStep PassLineEnd(std::size_t end);
    Byte *Bytes() { return FBuffer.data(); }

    int FHandle;
    int64 FLeft; // bytes still to be read
    int64 FPosition = 0; // of the next read in the file
    int64 FNextHole = 0; // no hole starts before it
    bool FSkipsHoles = false;
    const TTextPattern::TCompiled &FPattern;
    const TLineMatcher &FMatcher;
    int32 FMaxLines;
    TKxStringIntList &FLines;
    const std::atomic<bool> *FStop;
    std::vector<Byte> &FBuffer;
    std::size_t FBegin = 0; // start of the current line
    std::size_t FEnd = 0;
    std::size_t FScan = 0; // no candidate starts in [FBegin, FScan)
    bool FAtEnd = false;
    bool FPendingCr = false; // a CR ended the bytes at hand
    int64 FLineNumber = 1;
    const TEncoding *FEncoding = nullptr;
    std::unique_ptr<TTextDecoder> FUtf16; // set for UTF-16 files
    std::unique_ptr<TTextDecoder> FDecoder;
    TPrefilter FPrefilter; // a copy of the pattern's: the scan then keeps its switches in registers
    std::vector<char16_t> FChars;
    std::vector<char16_t> FLowered;
    std::vector<Byte> FRaw;
};

int32 TFileSearch::Run()
{
    if (!Start())
        return -1;
    if (FPattern.NeverMatches || FPrefilter.NeverMatches)
        return 0;
    for (;;) {
        const TStep step = SearchLines();
        if (step != stGoOn)
            return step == stFailed ? -1 : 0;
        const TStep longStep = LongLine();
        if (longStep != stGoOn)
            return longStep == stFailed ? -1 : 0;
    }
}

// The first bytes decide the encoding as the probe does, and the reader's
// own mark detection where the reader would have it on. They are read as
// they are, holes included, so the probe sees what a full read gives.
bool TFileSearch::Start()
{
    if (!ReadMore(FirstRead))
        return false;
    const TTextReaderChoice choice = ReaderChoiceFor(ClassifyTextSample(Bytes(), FEnd));
    FEncoding = choice.Encoding;
    if (choice.DetectMark)
        if (const TEncoding *marked = TEncoding::FromPreamble(Bytes(), std::min<std::size_t>(FEnd, 3))) {
            FEncoding = marked;
            FBegin = marked->GetPreamble().size();
        }
    const bool units = FEncoding == TEncoding::Unicode() || FEncoding == TEncoding::BigEndianUnicode();
    if (units) {
        FUtf16 = FEncoding->NewDecoder();
        FRaw.assign(Bytes() + FBegin, Bytes() + FEnd);
        FBegin = FEnd = 0;
        Transcode(FRaw.data(), FRaw.size());
        FDecoder = std::make_unique<TUnitDecoder>();
    } else {
        FDecoder = FEncoding->NewDecoder();
    }
    FScan = FBegin;
    FPrefilter = FPattern.PrefilterFor(FEncoding, units);
    FSkipsHoles = !FPattern.ReadsHoles;
    return true;
}

// Reads up to room more bytes of the file (to its limit) after FEnd; false
// when a read failed or the search is to stop.
bool TFileSearch::ReadMore(std::size_t room)
{
    if (FStop && FStop->load(std::memory_order_relaxed))
        return false;
    SkipHole();
    if (FUtf16) // a pair of bytes may take three, and an odd byte may wait
        room = room >= UnitRoom ? room / 3 * 2 - 1 : 0;
    room = std::size_t(std::min<int64>(int64(room), FLeft));
    Byte *const out = FUtf16 ? (FRaw.resize(room), FRaw.data()) : Bytes() + FEnd;
    std::size_t done = 0;
    while (done < room) {
        const ssize_t n = ::pread(FHandle, out + done, room - done, off_t(FPosition));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            FLeft = 0;
            break;
        }
        done += std::size_t(n);
        FLeft -= n;
        FPosition += n;
    }
    FAtEnd = FLeft == 0;
    if (FUtf16)
        Transcode(out, done);
    else
        FEnd += done;
    return true;
}

// A hole reads as zero bytes. Where the text holds no U+0000, a run of
// zeros is part of one line and never of a hit, and each run of at least
// KeptHoleBytes gives the same lines, numbers and kept texts (even in UTF-16,
// as an even count passes over whole units): so all but the last
// KeptHoleBytes of a hole at the read position are passed over.
void TFileSearch::SkipHole()
{
    if (!FSkipsHoles || FPosition < FNextHole || FLeft == 0)
        return;
    const off_t hole = ::lseek(FHandle, off_t(FPosition), SEEK_HOLE);
    if (hole != off_t(FPosition)) {
        FSkipsHoles = hole > FPosition; // else the system tells no holes
        FNextHole = hole;
        return;
    }
    const int64 end = FPosition + FLeft;
    const off_t data = ::lseek(FHandle, off_t(FPosition), SEEK_DATA);
    const int64 holeEnd = std::min(data >= 0 ? int64(data) : errno == ENXIO ? end : FPosition, end);
    const int64 skipped = std::max<int64>(holeEnd - FPosition - KeptHoleBytes, 0) & ~int64(1);
    FPosition += skipped;
    FLeft -= skipped;
    FNextHole = holeEnd;
}

void TFileSearch::Transcode(const Byte *data, std::size_t size)
{
    FChars.resize(FUtf16->MaxChars(size));
    char16_t *end = FUtf16->Decode(data, size, FChars.data());
    if (FAtEnd)
        end = FUtf16->Finish(end);
    Byte *out = Bytes() + FEnd;
    for (const char16_t *c = FChars.data(); c != end; ++c)
        out = putUnit(*c, out);
    FEnd = std::size_t(out - Bytes());
}

// Moves the bytes from keepFrom on to the front and reads more after them.
bool TFileSearch::Refill(std::size_t keepFrom)
{
    std::memmove(Bytes(), Bytes() + keepFrom, FEnd - keepFrom);
    FEnd -= keepFrom;
    FBegin -= std::min(FBegin, keepFrom);
    FScan -= std::min(FScan, keepFrom);
    if (!ReadMore(Capacity - FEnd))
        return false;
    if (FPendingCr && FBegin < FEnd) {
        FPendingCr = false;
        if (Bytes()[FBegin] == '\n')
            FScan = std::max(FScan, ++FBegin);
    }
    return true;
}

// Decodes the line in [from, end) as the reader would and adds it when it matches.
TFileSearch::TStep TFileSearch::TestLine(std::size_t from, std::size_t end)
{
    FChars.resize(FDecoder->MaxChars(end - from));
    char16_t *last = FDecoder->Decode(Bytes() + from, end - from, FChars.data());
    last = FDecoder->Finish(last);
    const QStringView line(FChars.data(), last - FChars.data());
    const THit hit = FMatcher.Find(line, FLowered);
    return hit.Found() ? AddLine(keptLine(line, hit)) : stGoOn;
}

TFileSearch::TStep TFileSearch::AddLine(const String &text)
{
    FLines.Add(text, int32(std::min<int64>(FLineNumber, INT32_MAX)));
    return FLines.Count() >= FMaxLines ? stDone : stGoOn;
}

// Steps over the line end at end (the next line starts after it).
TFileSearch::TStep TFileSearch::PassLineEnd(std::size_t end)
{
    if (end == FEnd)
        return stDone; // the last line had no line end
    std::size_t next = end + 1;
    if (Bytes()[end] == '\r') {
        if (next < FEnd)
            next += Bytes()[next] == '\n';
        else
            FPendingCr = !FAtEnd;
    }
    ++FLineNumber;
    FBegin = FScan = next;
    return stGoOn;
}

// Walks the lines until the end, the limit, or a line that fills the whole
// buffer (stGoOn: LongLine takes over at FBegin = 0).
TFileSearch::TStep TFileSearch::SearchLines()
{
    for (;;) {
        const std::size_t candidate = FPrefilter.Find(Bytes(), FScan, FEnd);
        std::size_t keepFrom;
        if (candidate == NotFound) {
            if (FAtEnd)
                return stDone;
            keepFrom = lineStartBefore(Bytes(), FBegin, FEnd);
            FLineNumber += countLineEnds(Bytes(), FBegin, keepFrom);
            if (keepFrom > FBegin)
                FPendingCr = keepFrom == FEnd && Bytes()[keepFrom - 1] == '\r';
            FBegin = keepFrom;
            FScan = std::max(keepFrom, FEnd - std::min<std::size_t>(FEnd, std::size_t(FPrefilter.Bytes.size())));
        } else {
            const std::size_t start = lineStartBefore(Bytes(), FBegin, candidate);
            FLineNumber += countLineEnds(Bytes(), FBegin, start);
            FBegin = start;
            const std::size_t end = findLineEnd(Bytes(), candidate, FEnd);
            if (end < FEnd || FAtEnd) {
                if (TestLine(start, end) == stDone || PassLineEnd(end) == stDone)
                    return stDone;
                continue;
            }
            keepFrom = start;
            FScan = candidate;
        }
        if (keepFrom == 0 && Full())
            return stGoOn;
        if (!Refill(keepFrom))
            return stFailed;
    }
}

// The line at FBegin = 0 is longer than the buffer: it is decoded and
// matched piece by piece, and only what its kept text needs is held.
TFileSearch::TStep TFileSearch::LongLine()
{
    TPieceMatcher pieces(FMatcher, FLowered);
    const std::unique_ptr<TTextDecoder> decoder = FUtf16 ? std::make_unique<TUnitDecoder>() : FEncoding->NewDecoder();
    std::size_t end;
    for (;;) {
        end = findLineEnd(Bytes(), FBegin, FEnd);
        FChars.resize(decoder->MaxChars(end - FBegin) + 4);
        char16_t *last = decoder->Decode(Bytes() + FBegin, end - FBegin, FChars.data());
        if (end < FEnd || FAtEnd)
            last = decoder->Finish(last);
        pieces.Feed(FChars.data(), last - FChars.data());
        if (end < FEnd || FAtEnd)
            break;
        FBegin = FEnd;
        if (!Refill(FEnd))
            return stFailed;
    }
    if (pieces.Matched() && AddLine(pieces.Kept()) == stDone)
        return stDone;
    return PassLineEnd(end);
}

// The calls with a text build a pattern once per thread while the text, the
// case switch and the locale stay, as the calls of one search keep them.
const TTextPattern &patternFor(const String &text, bool caseSensitive)
{
    struct TLast {
        String Text;
        bool CaseSensitive = false;
        std::optional<TTextPattern> Pattern;
    };
    thread_local TLast last;
    if (!last.Pattern || last.Text != text || last.CaseSensitive != caseSensitive ||
        !last.Pattern->Compiled().Matcher.LowersAsNow()) {
        last.Pattern.emplace(text, caseSensitive);
        last.Text = text;
        last.CaseSensitive = caseSensitive;
    }
    return *last.Pattern;
}

int32 findLinesIn(const TOwnedHandle &file, int64 size, const TTextPattern &pattern, int32 maxLines,
                  TKxStringIntList &lines, const std::atomic<bool> *stop)
{
    if (file.Handle() < 0)
        return -1;
    const int64 limit = size > 0 ? size : UnknownSizeLimit;
    return TFileSearch(file.Handle(), limit, pattern.Compiled(), maxLines, lines, stop).Run();
}
} // namespace

int32 FindLinesInFile(const String &path, const String &text, bool caseSensitive, int32 maxLines,
                      TKxStringIntList &lines)
{
    int64 size = 0;
    const TOwnedHandle file(OpenRegularFile(path, &size));
    return findLinesIn(file, size, patternFor(text, caseSensitive), maxLines, lines, nullptr);
}

int32 FindLinesInListedFile(int folderHandle, const String &name, const String &text, bool caseSensitive,
                            int32 maxLines, TKxStringIntList &lines)
{
    return FindLinesInListedFile(folderHandle, name, patternFor(text, caseSensitive), maxLines, lines);
}

int32 FindLinesInListedFile(int folderHandle, const String &name, const TTextPattern &pattern, int32 maxLines,
                            TKxStringIntList &lines, const std::atomic<bool> *stop)
{
    int64 size = 0;
    const TOwnedHandle file(OpenListedFile(folderHandle, name, &size));
    return findLinesIn(file, size, pattern, maxLines, lines, stop);
}

int32 FindLinesInLookedUpFile(int folderHandle, const String &name, int64 size, const TTextPattern &pattern,
                              int32 maxLines, TKxStringIntList &lines, const std::atomic<bool> *stop)
{
    const TOwnedHandle file(OpenLookedUpFile(folderHandle, name));
    return findLinesIn(file, size, pattern, maxLines, lines, stop);
}
