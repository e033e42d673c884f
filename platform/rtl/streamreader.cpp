#include "platform/rtl/streamreader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"

namespace {
// The file is read in large pieces whatever the buffer size asked for: one
// system call per few lines would cost more than the lines themselves.
constexpr int32 MinReadSize = 128 * 1024;

String systemError(int error)
{
    return String::fromLocal8Bit(std::strerror(error));
}

int openOrRaise(const String &fileName)
{
    const int handle = OpenRegularFile(fileName);
    if (handle < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, systemError(errno)));
    return handle;
}
} // namespace

TStreamReader::TStreamReader(const String &fileName, const TEncoding *encoding, bool detectEncoding,
                             int32 bufferSize)
    : TStreamReader(openOrRaise(fileName), fileName, encoding, detectEncoding, bufferSize)
{
}

TStreamReader::TStreamReader(int handle, const String &fileName, const TEncoding *encoding, bool detectEncoding,
                             int32 bufferSize)
    : FHandle(handle), FFileName(fileName), FBytes(std::size_t(std::max(bufferSize, MinReadSize)))
{
    try {
        ChooseEncoding(encoding ? encoding : TEncoding::UTF8(), detectEncoding);
    } catch (...) {
        Close();
        throw;
    }
}

TStreamReader::~TStreamReader()
{
    Close();
}

std::size_t TStreamReader::ReadBytes(Byte *data, std::size_t size)
{
    return FHandle >= 0 ? std::size_t(ReadFromHandle(FHandle, data, int64(size), FFileName)) : 0;
}

void TStreamReader::ChooseEncoding(const TEncoding *given, bool detectEncoding)
{
    FEncoding = given;
    Byte head[3];
    std::size_t headSize = 0, skip = 0;
    if (detectEncoding) {
        headSize = ReadBytes(head, sizeof head);
        if (const TEncoding *marked = TEncoding::FromPreamble(head, headSize)) {
            FEncoding = marked;
            skip = marked->GetPreamble().size();
        }
    }
    FDecoder = FEncoding->NewDecoder();
    Append(head + skip, headSize - skip, false);
}

void TStreamReader::Append(const Byte *data, std::size_t size, bool last)
{
    // Moving the unread characters to the front keeps offsets from FStart valid but not absolute
    // indices, so ReadLine carries its scan position relative to FStart.
    if (FStart > 0) {
        std::memmove(FChars.data(), FChars.data() + FStart, (FEnd - FStart) * sizeof(char16_t));
        FEnd -= FStart;
        FStart = 0;
    }
    const std::size_t needed = FEnd + FDecoder->MaxChars(size);
    if (FChars.size() < needed)
        FChars.resize(std::max(needed, FChars.size() * 2));
    char16_t *const base = FChars.data();
    char16_t *end = FDecoder->Decode(data, size, base + FEnd);
    if (last)
        end = FDecoder->Finish(end);
    FEnd = std::size_t(end - base);
}

bool TStreamReader::Fill()
{
    if (FAtEnd)
        return false;
    const std::size_t n = ReadBytes(FBytes.data(), FBytes.size());
    FAtEnd = n == 0;
    Append(FBytes.data(), n, FAtEnd);
    return true;
}

std::size_t TStreamReader::FindLineEnd(std::size_t from) const
{
    const char16_t *chars = FChars.data();
    std::size_t i = from;
#ifdef __SSE2__
    // Eight characters at a time: most of them are neither CR nor LF.
    const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= FEnd; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)));
        // The mask holds two bits per character: a hit in character 3 sets bits 6 and 7, so the
        // lowest set bit, 6, halved gives 3.
        if (hits != 0)
            return i + std::size_t(__builtin_ctz(unsigned(hits))) / 2;
    }
#endif
    for (; i < FEnd; ++i) {
        const char16_t c = chars[i];
        if (c <= u'\r' && (c == u'\r' || c == u'\n'))
            return i;
    }
    return FEnd;
}

String TStreamReader::Take(std::size_t end, std::size_t next)
{
    // The line's storage is reused once the caller has let go of the last
    // line, unless it is far larger than this line (a kept line would hold it).
    const auto length = qsizetype(end - FStart);
    if (FLine.isDetached() && FLine.capacity() <= std::max<qsizetype>(2 * length, 256))
        FLine.resize(length);
    else
        FLine = String(length, Qt::Uninitialized);
    if (length > 0)
        std::memcpy(static_cast<void *>(FLine.data()), FChars.data() + FStart, std::size_t(length) * sizeof(char16_t));
    FStart = next;
    return FLine;
}

String TStreamReader::ReadLine()
{
    std::size_t scanned = 0; // characters after FStart known to hold no line end
    for (;;) {
        const std::size_t end = FindLineEnd(FStart + scanned);
        if (end == FEnd) {
            scanned = FEnd - FStart;
            if (!Fill())
                return Take(FEnd, FEnd);
            continue;
        }
        if (FChars[end] == u'\n')
            return Take(end, end + 1);
        if (end + 1 < FEnd)
            return Take(end, FChars[end + 1] == u'\n' ? end + 2 : end + 1);
        // A CR ends the characters at hand: the next chunk tells whether an LF follows.
        scanned = end - FStart;
        // After a successful Fill the scan resumes on the CR itself, now with its successor
        // visible if one was decoded. When nothing is left to read, the CR alone ends the line.
        if (!Fill())
            return Take(end, end + 1);
    }
}

bool TStreamReader::EndOfStream()
{
    // Loops because a chunk may decode to no characters at all.
    while (FStart == FEnd)
        if (!Fill())
            return true;
    return false;
}

void TStreamReader::Close()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    FStart = FEnd = 0;
    FAtEnd = true;
}
