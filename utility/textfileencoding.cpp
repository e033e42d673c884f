/*
 * Reads at most the first 4096 bytes of a file and derives one encoding class from them, checking
 * byte-order marks first, then zero bytes, then UTF-8 structure. The class selects the encoding
 * and mark detection a text reader is opened with. Sampling leaves the file position alone, so the
 * probed handle can be passed on to the reader, which still starts at the first byte. A separate
 * probe answers with plain numbers and uses a looser UTF-8 check. The remaining routines are
 * small, stateless tests on texts, file names and masks.
 */
#include "utility/textfileencoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/rtl/fileutils.h"
#include "platform/rtl/masks.h"

namespace {
constexpr std::size_t SampleSize = 4096;
using Sample = std::array<unsigned char, SampleSize>;

// The first bytes of the file, read without moving its position; -1 when
// they cannot be read.
std::ptrdiff_t readSample(int handle, Sample &sample)
{
    std::size_t done = 0;
    while (done < sample.size()) {
        // One call may deliver fewer bytes than asked, so the loop goes on until the sample is
        // full or the file ends; the explicit offset is what keeps the handle's own position
        // unmoved.
        const ssize_t n = ::pread(handle, sample.data() + done, sample.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return std::ptrdiff_t(done);
}

// Accepts a negative handle, so callers can pass on a failed open unchecked and get teUnreadable.
TTextFileEncoding detectOpen(int handle)
{
    Sample sample;
    const std::ptrdiff_t m = handle < 0 ? -1 : readSample(handle, sample);
    return m < 0 ? teUnreadable : ClassifyTextSample(sample.data(), std::size_t(m));
}

bool startsWith(const unsigned char *data, std::size_t size, std::initializer_list<unsigned char> mark)
{
    // The size test has to come first: it keeps the comparison from reading past a sample shorter
    // than the mark.
    return size >= mark.size() && std::equal(mark.begin(), mark.end(), data);
}

bool holdsZeroByte(const unsigned char *data, std::size_t size)
{
    return std::memchr(data, 0, size) != nullptr;
}

// Where the first byte above 7F stands, or size.
std::size_t firstHighByte(const unsigned char *data, std::size_t size)
{
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= size; i += 16) {
        // The mask holds the top bit of each byte, which is set exactly for 80 and above, so its
        // lowest set bit is the offset in the block: five ASCII bytes and then C3 give i + 5.
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i)));
        if (high != 0)
            return i + std::size_t(__builtin_ctz(unsigned(high)));
    }
#endif
    while (i < size && data[i] < 0x80)
        ++i;
    return i;
}

// The probe's UTF-8 scan: it runs over the whole sample and only the lead
// bytes C2..F4 open a sequence.
TTextFileEncoding classifyHighBytes(const unsigned char *sample, std::size_t size)
{
    // Up to the first byte above 7F nothing can change the scan's state.
    std::size_t i = firstHighByte(sample, size);
    if (i == size)
        return teAscii;
    int pending = 0;
    bool valid = true, highSeen = false;
    // Pending counts the continuation bytes still owed: E2 82 AC takes it 2, 1, 0. Once valid is
    // false it stays false, so the state after an error no longer matters.
    for (; i < size; ++i) {
        const unsigned char b = sample[i];
        if (b < 0x80) {
            if (pending > 0)
                valid = false;
            continue;
        }
        highSeen = true;
        if (pending > 0) {
            // ASCII bytes were handled above, so the upper bound alone identifies a continuation
            // byte 80..BF.
            if (b <= 0xBF)
                --pending;
            else
                valid = false;
        } else if (b >= 0xC2 && b <= 0xDF) {
            pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending = 3;
        } else {
            valid = false;
        }
    }
    if (!highSeen)
        return teAscii;
    return valid && pending == 0 ? teUtf8 : teAnsi;
}
} // namespace

TTextFileEncoding ClassifyTextSample(const Byte *data, std::size_t size)
{
    // The marks must be tested before the zero-byte check: UTF-16 text is usually full of zero
    // bytes, and FF FE 41 00 would otherwise come out as teBinary.
    if (startsWith(data, std::min<std::size_t>(size, 4), {0xEF, 0xBB, 0xBF}))
        return teUtf8Bom;
    if (startsWith(data, std::min<std::size_t>(size, 4), {0xFF, 0xFE}))
        return teUtf16LeBom;
    if (startsWith(data, std::min<std::size_t>(size, 4), {0xFE, 0xFF}))
        return teUtf16BeBom;
    size = std::min(size, SampleSize);
    if (size == 0)
        return teAscii;
    if (holdsZeroByte(data, size))
        return teBinary;
    return classifyHighBytes(data, size);
}

TTextFileEncoding DetectTextFileEncoding(const String &fileName)
{
    const TOwnedHandle file(OpenRegularFile(fileName));
    return detectOpen(file.Handle());
}

TTextReaderChoice ReaderChoiceFor(TTextFileEncoding code)
{
    // Without a default label, a value outside the listed ones also reaches the ASCII choice at
    // the end.
    switch (code) {
    case teUtf8Bom:
        return {TEncoding::UTF8(), true};
    case teUtf8:
        return {TEncoding::UTF8(), false};
    case teUtf16LeBom:
        return {TEncoding::Unicode(), true};
    case teUtf16BeBom:
        return {TEncoding::BigEndianUnicode(), true};
    case teAnsi:
        return {TEncoding::ANSI(), true};
    case teUnreadable:
    case teBinary:
    case teAscii:
        break;
    }
    return {TEncoding::ASCII(), false};
}

std::unique_ptr<TStreamReader> OpenTextReader(const String &fileName, int32 bufferSize)
{
    TOwnedHandle file(OpenRegularFile(fileName));
    // The detection must run before Release, while this function still holds the handle. A file
    // that opens but cannot be read gets the ASCII choice.
    const TTextReaderChoice choice = ReaderChoiceFor(detectOpen(file.Handle()));
    if (file.Handle() < 0) // the reader's own open raises, naming the reason
        return std::make_unique<TStreamReader>(fileName, choice.Encoding, choice.DetectMark, bufferSize);
    return std::make_unique<TStreamReader>(file.Release(), fileName, choice.Encoding, choice.DetectMark, bufferSize);
}

String YesNoText(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

String FileNameWithoutExtension(const String &fileName)
{
    return TPath::GetFileNameWithoutExtension(fileName);
}

int32 TextNoOp(const String &)
{
    return 0;
}

// Looser than classifyHighBytes: F5 80 80 80 passes here, while there F5 opens no sequence and the
// sample becomes teAnsi.
bool IsValidUtf8Bytes(const TBytes &bytes)
{
    int pending = 0;
    for (const Byte b : bytes) {
        if (pending > 0) {
            if ((b & 0xC0) != 0x80)
                return false;
            --pending;
        } else if (b < 0x80) {
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            pending = 1;
        } else if ((b & 0xF0) == 0xE0) {
            pending = 2;
        } else if ((b & 0xF8) == 0xF0) {
            pending = 3;
        } else {
            return false;
        }
    }
    // Bytes that end inside a sequence are not valid.
    return pending == 0;
}

int32 ProbeUtf8File(const String &fileName)
{
    const TOwnedHandle file(OpenRegularFile(fileName));
    Sample sample;
    const std::ptrdiff_t m = file.Handle() < 0 ? -1 : readSample(file.Handle(), sample);
    if (m < 0)
        return 0;
    const auto size = std::size_t(m);
    if (size == 0)
        return 3;
    // Unlike in ClassifyTextSample, the zero-byte check precedes the mark check, so EF BB BF
    // followed by a 00 gives 0 here. The mark alone then settles on 2, whatever bytes follow it.
    if (holdsZeroByte(sample.data(), size))
        return 0;
    if (startsWith(sample.data(), size, {0xEF, 0xBB, 0xBF}))
        return 2;
    return IsValidUtf8Bytes(TBytes(sample.begin(), sample.begin() + m)) ? 2 : 1;
}

bool HasCharWithoutSpaceBefore(const String &text, WideChar ch)
{
    // Starting at false makes a ch at the very start count as lacking its space.
    bool afterSpace = false;
    for (const QChar c : text) {
        if (c == ch) {
            if (!afterSpace)
                return true;
            // The ch itself now stands before the next character, so in " ,," the second comma is
            // reported.
            afterSpace = false;
        } else {
            afterSpace = c == u' ';
        }
    }
    return false;
}

bool HasSpaceWithoutCharBefore(const String &text, WideChar ch)
{
    bool afterCh = false;
    for (const QChar c : text) {
        // Testing ch first means that a space passed as ch is never reported, and the answer is
        // then false for every text.
        if (c == ch) {
            afterCh = true;
        } else {
            // A leading space and the second of two spaces after ch both count.
            if (c == u' ' && !afterCh)
                return true;
            afterCh = false;
        }
    }
    return false;
}

String FileExtensionWithoutDot(const String &fileName)
{
    return ExtractFileExt(fileName).mid(1);
}

bool MatchesFileMask(const String &fileName, const String &mask, bool caseSensitive)
{
    if (!ExtractFileExt(fileName).isEmpty())
        return MatchesMask(fileName, mask, caseSensitive);
    // The mask loses its extension as well, so '*.txt' is applied as '*' and 'READ*.md' as
    // 'READ*'.
    return MatchesMask(fileName, TPath::GetFileNameWithoutExtension(mask), caseSensitive);
}

int32 MinInt(int32 a, int32 b)
{
    return a < b ? a : b;
}
