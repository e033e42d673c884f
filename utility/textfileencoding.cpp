/*
 * Classifies a file by its leading bytes and picks the encoding for a TStreamReader from that
 * class. DetectTextFileEncoding looks for a byte-order mark, then rewinds and tests a sample for a
 * zero byte and for UTF-8 sequences. OpenTextReader maps the class to an encoding and has the
 * reader open the file again by name. ProbeUtf8File shares the sampling but judges it with the
 * looser IsValidUtf8Bytes. The remaining functions are small helpers that keep no state.
 */
#include "utility/textfileencoding.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/masks.h"

namespace {
constexpr std::size_t SampleSize = 4096;
using Sample = std::array<unsigned char, SampleSize>;

// The byte form of the name keeps every name openable, also those the ANSI
// code page could not hold. Only a regular file counts as opened: a folder
// would read as empty and a FIFO would block the probe.
std::ifstream openBinary(const String &fileName)
{
    if (!FileExists(fileName))
        return std::ifstream();
    return std::ifstream(FileNameToBytes(fileName).constData(), std::ios::in | std::ios::binary);
}

// A short file leaves the stream in a failed state after an earlier read, and seekg would then do
// nothing, so clear has to come first. The result may be below the sample size; the bytes of
// sample past it are not written and must not be looked at.
std::size_t readSample(std::ifstream &file, Sample &sample)
{
    file.clear();
    file.seekg(0);
    file.read(reinterpret_cast<char *>(sample.data()), std::streamsize(sample.size()));
    return std::size_t(file.gcount());
}

bool startsWith(const unsigned char *data, std::size_t size, std::initializer_list<unsigned char> mark)
{
    // The size test comes first so that a file shorter than the mark is not compared with bytes
    // that were never read.
    return size >= mark.size() && std::equal(mark.begin(), mark.end(), data);
}

bool holdsZeroByte(const Sample &sample, std::size_t size)
{
    return std::find(sample.begin(), sample.begin() + std::ptrdiff_t(size), 0) != sample.begin() + std::ptrdiff_t(size);
}

// The probe's UTF-8 scan: it runs over the whole sample and only the lead
// bytes C2..F4 open a sequence.
TTextFileEncoding classifyHighBytes(const Sample &sample, std::size_t size)
{
    // Continuation bytes still owed by the open sequence. E2 82 AC takes it through 2, 1 and 0,
    // which is valid; E9 20 still owes 2 when the ASCII byte arrives, which is not.
    int pending = 0;
    bool valid = true, highSeen = false;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = sample[i];
        if (b < 0x80) {
            if (pending > 0)
                valid = false;
            continue;
        }
        highSeen = true;
        if (pending > 0) {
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

TTextFileEncoding DetectTextFileEncoding(const String &fileName)
{
    std::ifstream file = openBinary(fileName);
    if (!file.is_open())
        return teUnreadable;
    unsigned char head[4];
    file.read(reinterpret_cast<char *>(head), sizeof head);
    const auto n = std::size_t(file.gcount());
    // Marks are tested before zero bytes because UTF-16 text normally holds zero bytes and would
    // otherwise end up as teBinary.
    if (startsWith(head, n, {0xEF, 0xBB, 0xBF}))
        return teUtf8Bom;
    if (startsWith(head, n, {0xFF, 0xFE}))
        return teUtf16LeBom;
    if (startsWith(head, n, {0xFE, 0xFF}))
        return teUtf16BeBom;
    Sample sample;
    const std::size_t m = readSample(file, sample);
    if (m == 0)
        return teAscii;
    if (holdsZeroByte(sample, m))
        return teBinary;
    return classifyHighBytes(sample, m);
}

std::unique_ptr<TStreamReader> OpenTextReader(const String &fileName, int32 bufferSize)
{
    const TEncoding *encoding = TEncoding::ASCII();
    bool detectMark = false;
    // Binary and plain ASCII files keep the ASCII default with mark detection off. So does an
    // unreadable one, for which constructing the reader below raises.
    switch (DetectTextFileEncoding(fileName)) {
    case teUtf8Bom:
        encoding = TEncoding::UTF8(), detectMark = true;
        break;
    case teUtf8:
        encoding = TEncoding::UTF8();
        break;
    case teUtf16LeBom:
        encoding = TEncoding::Unicode(), detectMark = true;
        break;
    case teUtf16BeBom:
        encoding = TEncoding::BigEndianUnicode(), detectMark = true;
        break;
    case teAnsi:
        encoding = TEncoding::ANSI(), detectMark = true;
        break;
    case teUnreadable:
    case teBinary:
    case teAscii:
        break;
    }
    return std::make_unique<TStreamReader>(fileName, encoding, detectMark, bufferSize);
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

// The masks pick a lead byte by its high bits: 110 owes one byte, 1110 two, 11110 three. This is
// wider than classifyHighBytes, which refuses C0, C1 and F5 to F7 as leads.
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
    return pending == 0;
}

// The zero byte is tested before the mark, the reverse of DetectTextFileEncoding: EF BB BF with a
// 00 later in the sample gives 0 here and teUtf8Bom there.
int32 ProbeUtf8File(const String &fileName)
{
    std::ifstream file = openBinary(fileName);
    if (!file.is_open())
        return 0;
    Sample sample;
    const std::size_t m = readSample(file, sample);
    if (m == 0)
        return 3;
    if (holdsZeroByte(sample, m))
        return 0;
    if (startsWith(sample.data(), m, {0xEF, 0xBB, 0xBF}))
        return 2;
    return IsValidUtf8Bytes(TBytes(sample.begin(), sample.begin() + std::ptrdiff_t(m))) ? 2 : 1;
}

bool HasCharWithoutSpaceBefore(const String &text, WideChar ch)
{
    // False at the start, so a ch that opens the text counts as lacking its space. In "a ,," the
    // second comma is the one found.
    bool afterSpace = false;
    for (const QChar c : text) {
        if (c == ch) {
            if (!afterSpace)
                return true;
            afterSpace = false;
        } else {
            afterSpace = c == u' ';
        }
    }
    return false;
}

bool HasSpaceWithoutCharBefore(const String &text, WideChar ch)
{
    // A space that opens the text counts. With a comma as ch, one space after it passes, but a
    // second space is found because it follows a space.
    bool afterCh = false;
    for (const QChar c : text) {
        if (c == ch) {
            afterCh = true;
        } else {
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
    return MatchesMask(fileName, TPath::GetFileNameWithoutExtension(mask), caseSensitive);
}

int32 MinInt(int32 a, int32 b)
{
    return a < b ? a : b;
}
