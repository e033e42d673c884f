#include "platform/rtl/inifiles.h"

#include <QByteArrayView>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace {
// Longer lines (in bytes) are damaged: they are neither headers nor entries,
// and they are kept as they stand when the file is rewritten.
constexpr qsizetype MaxLineLength = 1 << 20;
// A larger file is not read, and so never replaced.
constexpr qint64 MaxFileSize = 64 << 20;

const QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

QByteArrayView trimmedLeft(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    return text;
}

QByteArrayView trimmedRight(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QByteArrayView trimmed(QByteArrayView text) { return trimmedLeft(trimmedRight(text)); }

// The bytes stand for name, compared without regard to case. Case folding
// keeps a text's length in UTF-16 units, and each unit takes one to three
// bytes, so most names are told apart without converting them.
bool sameName(QByteArrayView bytes, const String &name)
{
    if (bytes.size() < name.size() || bytes.size() > 3 * name.size())
        return false;
    return FileNameFromBytes(bytes.data(), std::size_t(bytes.size())).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the file: its text from start to end (without the line end)
// and where the next line starts.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

QByteArrayView textOf(QByteArrayView content, const Line &line)
{
    return content.sliced(line.start, line.end - line.start);
}

// The lines of content after its byte-order mark, in order.
class Lines {
public:
    explicit Lines(QByteArrayView content)
        : FContent(content), FNext(content.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0)
    {
    }

    bool Next(Line &line)
    {
        if (FNext >= FContent.size())
            return false;
        line.start = FNext;
        const qsizetype lineFeed = FContent.indexOf('\n', FNext);
        line.next = lineFeed < 0 ? FContent.size() : lineFeed + 1;
        line.end = lineFeed < 0 ? FContent.size() : lineFeed;
        if (line.end > line.start && FContent[line.end - 1] == '\r')
            --line.end;
        FNext = line.next;
        return true;
    }

private:
    QByteArrayView FContent;
    qsizetype FNext;
};

// The name of a "[section]" line.
std::optional<QByteArrayView> sectionOf(QByteArrayView line)
{
    if (line.size() > MaxLineLength)
        return std::nullopt;
    const QByteArrayView text = trimmed(line);
    const qsizetype close = text.indexOf(']');
    if (!text.startsWith('[') || close < 0)
        return std::nullopt;
    return trimmed(text.sliced(1, close - 1));
}

// A "key=value" line: the key and the value, trimmed, and where the value
// starts in the line; comments (";") and headers are none.
struct Entry {
    QByteArrayView key;
    QByteArrayView value;
    qsizetype valueStart = 0;
};

std::optional<Entry> entryOf(QByteArrayView line)
{
    if (line.size() > MaxLineLength)
        return std::nullopt;
    const QByteArrayView text = trimmedLeft(line);
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0 || text.startsWith(';') || text.startsWith('['))
        return std::nullopt;
    const qsizetype valueStart = line.size() - text.size() + equals + 1;
    return Entry{trimmedRight(text.first(equals)), trimmed(line.sliced(valueStart)), valueStart};
}

// Where a key stands in the file: its entry line, if any, and, when its
// section exists, the section's last entry (or header), after which a new
// entry goes, so that a comment before the next section stays with that
// section. Only the first section of the name counts.
struct Location {
    std::optional<Line> lastEntry;
    std::optional<Line> entry;
};

Location locate(QByteArrayView content, const String &section, const String &ident)
{
    Location at;
    Lines lines(content);
    Line line;
    while (lines.Next(line)) {
        const QByteArrayView text = textOf(content, line);
        if (const std::optional<QByteArrayView> header = sectionOf(text)) {
            if (at.lastEntry)
                break;
            if (sameName(*header, section))
                at.lastEntry = line;
            continue;
        }
        if (!at.lastEntry)
            continue;
        const std::optional<Entry> entry = entryOf(text);
        if (!entry)
            continue;
        at.lastEntry = line;
        if (!at.entry && sameName(entry->key, ident))
            at.entry = line;
    }
    return at;
}

std::optional<QByteArrayView> valueIn(QByteArrayView content, const String &section, const String &ident)
{
    const Location at = locate(content, section, ident);
    if (!at.entry)
        return std::nullopt;
    return entryOf(textOf(content, *at.entry))->value;
}

// The line end that new lines take: the file's first, else LF.
QByteArray lineEndOf(QByteArrayView content)
{
    const qsizetype lineFeed = content.indexOf('\n');
    return lineFeed > 0 && content[lineFeed - 1] == '\r' ? "\r\n" : "\n";
}

// Ends the last line of content when it has no line end.
void endLastLine(QByteArray &content, const QByteArray &lineEnd)
{
    if (content.isEmpty() || content == ByteOrderMark || content.endsWith('\n'))
        return;
    content += content.endsWith('\r') ? QByteArray("\n") : lineEnd;
}

// The content with the key set to value, by the same rules as locate.
QByteArray withValue(const QByteArray &content, const String &section, const String &ident, const QByteArray &value)
{
    const QByteArray lineEnd = lineEndOf(content);
    const Location at = locate(content, section, ident);
    QByteArray result = content;
    if (at.entry) {
        const qsizetype valueStart = at.entry->start + entryOf(textOf(content, *at.entry))->valueStart;
        return result.replace(valueStart, at.entry->end - valueStart, value);
    }
    const QByteArray entry = FileNameToBytes(ident) + '=' + value + lineEnd;
    if (at.lastEntry && at.lastEntry->next < content.size())
        return result.insert(at.lastEntry->next, entry);
    endLastLine(result, lineEnd);
    if (!at.lastEntry)
        result += '[' + FileNameToBytes(section) + ']' + lineEnd;
    return result + entry;
}

[[noreturn]] void raiseWriteError(const String &fileName)
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
}

// The file's bytes; empty for a missing file. None when the file exists but
// cannot be read whole (no permission, a folder, a FIFO that would block, a
// read error, too large). The name goes to the system as its own bytes, so a
// folder whose name is not UTF-8 is found.
std::optional<QByteArray> readFile(const String &fileName)
{
    const QByteArray path = FileNameToBytes(fileName);
    struct stat link;
    if (::lstat(path.constData(), &link) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(QByteArray()) : std::nullopt;
    int64 size = 0;
    const TOwnedHandle file(OpenRegularFile(fileName, &size));
    if (file.Handle() < 0 || size > MaxFileSize)
        return std::nullopt;
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(file.Handle(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || bytes.size() + count > MaxFileSize)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
    }
}

// A new file in the same folder, with the old one's permissions, takes the
// name only when all of it is on the disk; every failure before that leaves
// the old file as it is and takes the new one away. A link is followed: the
// file it names is replaced and the link stays. The name goes to the system
// as its own bytes.
void writeFile(const String &fileName, const QByteArray &bytes)
{
    QByteArray path = FileNameToBytes(fileName);
    struct stat info;
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char *target = ::realpath(path.constData(), nullptr);
        if (!target)
            raiseWriteError(fileName);
        path = target;
        std::free(target);
    }
    const bool exists = ::stat(path.constData(), &info) == 0;
    if (exists && (!S_ISREG(info.st_mode) || ::access(path.constData(), W_OK) != 0))
        raiseWriteError(fileName);
    const qsizetype slash = path.lastIndexOf('/');
    // Short enough for any name the system takes.
    const QByteArray stem = path.left(slash + 1) + '.' + path.mid(slash + 1).left(200) + '.';
    QByteArray temporary;
    int handle = -1;
    for (int attempt = 0; handle < 0 && attempt < 100; ++attempt) {
        temporary = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        handle = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno != EEXIST)
            break;
    }
    if (handle < 0)
        raiseWriteError(fileName);
    bool written = (!exists || ::fchmod(handle, info.st_mode & 07777) == 0) &&
                   WriteAll(handle, bytes.constData(), bytes.size()) == bytes.size() &&
                   (::fsync(handle) == 0 || errno == EINVAL);
    written = ::close(handle) == 0 && written;
    if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        raiseWriteError(fileName);
    }
}
} // namespace

TIniFile::TIniFile(const String &fileName) : FFileName(fileName)
{
    std::optional<QByteArray> bytes = readFile(FFileName);
    FReadable = bytes.has_value();
    FContent = std::move(bytes).value_or(QByteArray());
}

std::optional<String> TIniFile::ReadValue(const String &section, const String &ident) const
{
    const std::optional<QByteArrayView> value = valueIn(FContent, Trim(section), Trim(ident));
    if (!value)
        return std::nullopt;
    return FileNameFromBytes(value->data(), std::size_t(value->size()));
}

String TIniFile::ReadString(const String &section, const String &ident, const String &defaultValue) const
{
    return ReadValue(section, ident).value_or(defaultValue);
}

int32 TIniFile::ReadInteger(const String &section, const String &ident, int32 defaultValue) const
{
    const std::optional<String> value = ReadValue(section, ident);
    return value ? StrToIntDef(*value, defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const String &section, const String &ident, bool defaultValue) const
{
    // The default travels as 1 or 0, and any number other than 0 reads as true.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

TDateTime TIniFile::ReadDateTime(const String &section, const String &ident, TDateTime defaultValue) const
{
    const std::optional<String> value = ReadValue(section, ident);
    return value ? StrToDateTimeDef(*value, defaultValue) : defaultValue;
}

void TIniFile::WriteString(const String &section, const String &ident, const String &text)
{
    if (!FReadable)
        raiseWriteError(FFileName); // never replace a file whose content could not be read
    const String sectionName = Trim(section);
    const String key = Trim(ident);
    // A line break in a value would start new lines of the file.
    const QByteArray value = FileNameToBytes(String(text).replace(u'\r', u' ').replace(u'\n', u' '));
    const QByteArray content = withValue(FContent, sectionName, key, value);
    // What the reader would refuse, or read otherwise, is not written.
    if (content.size() > MaxFileSize || valueIn(content, sectionName, key) != trimmed(value))
        raiseWriteError(FFileName);
    writeFile(FFileName, content);
    FContent = content;
}

void TIniFile::WriteInteger(const String &section, const String &ident, int32 value)
{
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const String &section, const String &ident, bool value)
{
    // Written as a digit because ReadBool reads the value back as an integer.
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteDateTime(const String &section, const String &ident, TDateTime value)
{
    // ReadDateTime parses this text with StrToDateTimeDef, so the two conversions have to agree on
    // the format.
    WriteString(section, ident, DateTimeToStr(value));
}
