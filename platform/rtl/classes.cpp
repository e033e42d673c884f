#include "platform/rtl/classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/compare.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"

// ---- TStream

int64 TStream::Size()
{
    // Measures by seeking to the end, so the old position must be saved first and put back
    // afterwards.
    const int64 position = Position();
    const int64 size = Seek(0, soEnd);
    SetPosition(position);
    return size;
}

// Calls Read once and treats a short count as an error, so a concrete Read must itself go on until
// it has everything or reaches the end. Bytes read before the error are already in the buffer.
void TStream::ReadBuffer(void *buffer, int64 count)
{
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void *buffer, int64 count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

// ---- TMemoryStream

int64 TMemoryStream::Read(void *buffer, int64 count)
{
    // The position may lie beyond the end after a Seek; the lower bound of 0 turns that into an
    // empty read.
    const int64 available = std::max<int64>(0, Size() - FPosition);
    const int64 n = std::clamp<int64>(count, 0, available);
    if (n > 0)
        std::memcpy(buffer, FData.data() + FPosition, std::size_t(n));
    FPosition += n;
    return n;
}

int64 TMemoryStream::Write(const void *buffer, int64 count)
{
    if (count <= 0)
        return 0;
    // Grows the data only as far as needed: with size 10 and position 8, writing 4 bytes makes the
    // size 12, and the first 2 overwrite old ones.
    if (FPosition + count > Size())
        FData.resize(std::size_t(FPosition + count));
    std::memcpy(FData.data() + FPosition, buffer, std::size_t(count));
    FPosition += count;
    return count;
}

int64 TMemoryStream::Seek(int64 offset, TSeekOrigin origin)
{
    const int64 base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
    // A target before the start is clamped to 0, but one past the end is kept. With size 10,
    // offset -3 from the end gives 7 and -12 gives 0.
    FPosition = std::max<int64>(0, base + offset);
    return FPosition;
}

void TMemoryStream::SetSize(int64 newSize)
{
    FData.resize(std::size_t(std::max<int64>(0, newSize)));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream &stream)
{
    // Rewinds the source, so all of it is copied wherever its position was.
    stream.SetPosition(0);
    const int64 size = stream.Size();
    SetSize(size);
    stream.ReadBuffer(FData.data(), size);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String &fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream &stream) const
{
    // Writes the whole content from the first byte, whatever FPosition is, and leaves FPosition
    // unchanged.
    stream.WriteBuffer(FData.data(), int64(FData.size()));
}

void TMemoryStream::SaveToFile(const String &fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

// ---- TFileStream

namespace {
String systemError(int error)
{
    return String::fromLocal8Bit(std::strerror(error));
}

int openFlags(uint16 mode)
{
    // Creation is tested first and with all its bits, because the switch below looks at the low
    // two bits and ignores the rest of the mode.
    if ((mode & fmCreate) == fmCreate)
        return O_RDWR | O_CREAT | O_TRUNC;
    switch (mode & 0x3) {
    case fmOpenWrite:
        return O_WRONLY;
    case fmOpenReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}
} // namespace

TFileStream::TFileStream(const String &fileName, uint16 mode) : FFileName(fileName)
{
    const bool creating = (mode & fmCreate) == fmCreate;
    const QByteArray path = FileNameToBytes(fileName);
    int handle;
    // Tries again when a signal interrupts the open. O_CLOEXEC keeps the descriptor from leaking
    // into programs this process starts.
    do
        handle = ::open(path.constData(), openFlags(mode) | O_CLOEXEC, 0666);
    while (handle < 0 && errno == EINTR);
    // Saved at once, as the calls that follow may change errno.
    int error = errno;
    struct stat status {};
    // Opening a folder for reading succeeds on POSIX, so it is turned into an error here. The
    // handle must be closed by hand, since the destructor does not run when a constructor throws.
    if (handle >= 0 && fstat(handle, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(handle);
        handle = -1;
        error = EISDIR;
    }
    if (handle < 0) {
        const String reason = systemError(error);
        if (creating)
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
    }
    FHandle = handle;
}

TFileStream::~TFileStream()
{
    ::close(FHandle);
}

int64 ReadFromHandle(int handle, void *buffer, int64 count, const String &fileName)
{
    auto *out = static_cast<char *>(buffer);
    int64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(handle, out + done, std::size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, systemError(errno)));
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int64 TFileStream::Read(void *buffer, int64 count)
{
    return ReadFromHandle(FHandle, buffer, count, FFileName);
}

int64 TFileStream::Write(const void *buffer, int64 count)
{
    const int64 done = WriteAll(FHandle, buffer, count);
    if (done < count && errno != 0)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, systemError(errno)));
    return done;
}

int64 TFileStream::Seek(int64 offset, TSeekOrigin origin)
{
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(FHandle, off_t(offset), whence);
    // Seeking before the start is an error here, where TMemoryStream clamps to 0.
    if (position < 0)
        throw EStreamError(QStringLiteral("Cannot seek in file \"%1\". %2").arg(FFileName, systemError(errno)));
    return int64(position);
}

void TFileStream::SetSize(int64 newSize)
{
    if (::ftruncate(FHandle, off_t(newSize)) != 0)
        throw EWriteError(QStringLiteral("Cannot resize file \"%1\". %2").arg(FFileName, systemError(errno)));
    // ftruncate leaves the file offset alone, so after shrinking it is moved back to the new end,
    // as TMemoryStream does.
    if (Position() > newSize)
        SetPosition(newSize);
}

// ---- TStrings

namespace {
bool needsQuotes(const String &item)
{
    // Control characters count as blanks, as in isBlank, because SetCommaText would split an
    // unquoted item at them.
    return std::any_of(item.begin(), item.end(), [](QChar c) { return c <= u' ' || c == u'"' || c == u','; });
}

String quoted(const String &item)
{
    String result = item;
    result.replace(u'"', QStringLiteral("\"\""));
    return u'"' + result + u'"';
}

bool isBlank(QChar c) { return c <= u' '; }
} // namespace

int32 TStrings::Add(const String &text)
{
    const int32 index = Count();
    Insert(index, text);
    return index;
}

// Answers the first match in list order, or -1 when there is none.
int32 TStrings::IndexOf(const String &text) const
{
    for (int32 i = 0, n = Count(); i < n; ++i)
        if (AnsiCompareStr(Strings(i), text) == 0)
            return i;
    return -1;
}

String TStrings::Text() const
{
    String result;
    for (int32 i = 0, n = Count(); i < n; ++i)
        result += Strings(i) + QStringLiteral("\r\n");
    return result;
}

// Accepts CR LF, a lone CR or a lone LF as a line break. "a\r\n\nb" gives a, an empty line and b;
// a break at the very end adds no further line, so the result of Text() reads back with the same
// number of lines.
void TStrings::SetText(const String &text)
{
    Clear();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        Add(text.sliced(start, end - start));
        if (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

String TStrings::CommaText() const
{
    const int32 n = Count();
    // One empty item would otherwise give an empty text, which reads back as no items at all.
    if (n == 1 && Strings(0).isEmpty())
        return QStringLiteral("\"\"");
    String result;
    for (int32 i = 0; i < n; ++i) {
        const String item = Strings(i);
        if (i > 0)
            result += u',';
        result += needsQuotes(item) ? quoted(item) : item;
    }
    return result;
}

void TStrings::SetCommaText(const String &text)
{
    Clear();
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        String item;
        if (text[p] == u'"') {
            for (++p; p < n; ++p) {
                if (text[p] == u'"') {
                    // A doubled quote stands for one: p steps onto the second, which is then
                    // added. A lone quote closes the item, and a missing closing quote lets it run
                    // to the end of the text.
                    if (p + 1 < n && text[p + 1] == u'"')
                        ++p;
                    else {
                        ++p;
                        break;
                    }
                }
                item += text[p];
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(text[p]) && text[p] != u',')
                ++p;
            item = text.sliced(start, p - start);
        }
        Add(item);
        skipBlanks();
        if (p < n && text[p] == u',') {
            // A comma as the last character means one more, empty item: "a," gives a and an empty
            // string, matching what CommaText writes for them.
            if (p + 1 == n)
                Add(String());
            ++p;
            skipBlanks();
        }
    }
}

void TStrings::SaveToStream(TStream &stream, const TEncoding *encoding) const
{
    if (!encoding)
        encoding = TEncoding::Default();
    // The preamble goes out first, so that LoadFromStream can recognise the encoding again.
    const TBytes preamble = encoding->GetPreamble();
    stream.WriteBuffer(preamble.data(), int64(preamble.size()));
    const TBytes bytes = encoding->GetBytes(Text());
    stream.WriteBuffer(bytes.data(), int64(bytes.size()));
}

void TStrings::SaveToFile(const String &fileName, const TEncoding *encoding) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file, encoding);
}

void TStrings::LoadFromStream(TStream &stream, const TEncoding *encoding)
{
    // Reads from the current position to the end without rewinding, then trims the buffer to what
    // was really read.
    std::vector<Byte> bytes(std::size_t(std::max<int64>(0, stream.Size() - stream.Position())));
    bytes.resize(std::size_t(stream.Read(bytes.data(), int64(bytes.size()))));
    // With an encoding given, just its own preamble is looked for and skipped; without one, the
    // preamble chooses the encoding. If none is found, nothing is skipped and the given or default
    // encoding decodes all bytes.
    const TEncoding *found = encoding ? (encoding->StartsWithPreamble(bytes.data(), bytes.size()) ? encoding : nullptr)
                                      : TEncoding::FromPreamble(bytes.data(), bytes.size());
    const std::size_t skip = found ? found->GetPreamble().size() : 0;
    const TEncoding *used = found ? found : encoding ? encoding : TEncoding::Default();
    SetText(used->GetString(bytes.data() + skip, bytes.size() - skip));
}

void TStrings::LoadFromFile(const String &fileName, const TEncoding *encoding)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file, encoding);
}

// ---- TStringList

void TStringList::CheckIndex(int32 index, int32 limit) const
{
    // The limit itself is allowed. Access passes Count() - 1, which rejects every index in an
    // empty list, while Insert passes Count() so that adding at the end works.
    if (index < 0 || index > limit)
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

String TStringList::Strings(int32 index) const
{
    CheckIndex(index, Count() - 1);
    return FItems[std::size_t(index)];
}

void TStringList::SetStrings(int32 index, const String &text)
{
    CheckIndex(index, Count() - 1);
    FItems[std::size_t(index)] = text;
}

void TStringList::Insert(int32 index, const String &text)
{
    CheckIndex(index, Count());
    FItems.insert(FItems.begin() + index, text);
}

void TStringList::Delete(int32 index)
{
    CheckIndex(index, Count() - 1);
    FItems.erase(FItems.begin() + index);
}
