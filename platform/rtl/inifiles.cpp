#include "platform/rtl/inifiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/sysutils.h"

namespace {
bool sameName(const String &a, const String &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Longer lines are damaged: they are neither headers nor entries, and they
// are kept as they stand when the file is rewritten.
constexpr qsizetype MaxLineLength = 1 << 20;
// A larger file is not read, and so never replaced.
constexpr qint64 MaxFileSize = 64 << 20;

// The name of a "[section]" line.
std::optional<String> sectionOf(const String &line)
{
    const String text = Trim(line);
    const qsizetype close = text.indexOf(u']');
    if (!text.startsWith(u'[') || close < 0 || text.size() > MaxLineLength)
        return std::nullopt;
    return Trim(text.mid(1, close - 1));
}

struct Entry {
    String key;
    String value;
};

// The key and value of a "key=value" line; comments (";") and headers are none.
std::optional<Entry> entryOf(const String &line)
{
    const String text = TrimLeft(line);
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0 || text.startsWith(u';') || text.startsWith(u'[') || text.size() > MaxLineLength)
        return std::nullopt;
    return Entry{TrimRight(text.left(equals)), Trim(text.mid(equals + 1))};
}

// Where a key stands in the lines of a file: the line of its section header
// and of its entry, -1 for none, and the section's last entry (or header),
// after which a new entry goes, so that a comment before the next section
// stays with that section.
struct Location {
    qsizetype section = -1;
    qsizetype entry = -1;
    qsizetype lastEntry = -1;
};

Location locate(const QStringList &lines, const String &section, const String &ident)
{
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<String> header = sectionOf(lines[i]);
        if (header) {
            if (at.section >= 0)
                break;
            if (sameName(*header, section))
                at.section = at.lastEntry = i;
            continue;
        }
        if (at.section < 0)
            continue;
        const std::optional<Entry> entry = entryOf(lines[i]);
        if (!entry)
            continue;
        at.lastEntry = i;
        if (at.entry < 0 && sameName(entry->key, ident))
            at.entry = i;
    }
    return at;
}

// A line's text. Bytes that are not UTF-8 become lone surrogates that
// lineBytes turns back into the same bytes, so a line that is not touched is
// written back unchanged.
String lineText(const QByteArray &bytes)
{
    return bytes.isValidUtf8() ? String::fromUtf8(bytes) : FileNameFromBytes(bytes);
}

QByteArray lineBytes(const String &line) { return FileNameToBytes(line); }

// The lines of the file; none for a missing file. False when the file exists
// but cannot be read whole (no permission, a folder, a FIFO that would block,
// a read error, too large).
bool readLines(const String &fileName, QStringList &lines)
{
    lines.clear();
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(fileName);
    if (!info.isFile() || info.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return true;
    for (QByteArray &line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(lineText(line));
    }
    return true;
}

[[noreturn]] void raiseWriteError(const String &fileName)
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
}

// QSaveFile gives the new file the old one's permissions. Unbuffered, a
// write the system cuts short (a full disk) shows in its count; a buffered
// one could reach commit, which would then put the cut file in place.
void writeLines(const String &fileName, const QStringList &lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseWriteError(fileName);
    QByteArray bytes;
    for (const String &line : lines)
        bytes += lineBytes(line) + '\n';
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError || !file.commit())
        raiseWriteError(fileName);
}

std::optional<String> readValue(const String &fileName, const String &section, const String &ident)
{
    QStringList lines;
    if (!readLines(fileName, lines))
        return std::nullopt;
    const Location at = locate(lines, Trim(section), Trim(ident));
    if (at.entry < 0)
        return std::nullopt;
    return entryOf(lines[at.entry])->value;
}
} // namespace

TIniFile::TIniFile(const String &fileName) : FFileName(fileName) {}

String TIniFile::ReadString(const String &section, const String &ident, const String &defaultValue) const
{
    return readValue(FFileName, section, ident).value_or(defaultValue);
}

int32 TIniFile::ReadInteger(const String &section, const String &ident, int32 defaultValue) const
{
    const std::optional<String> value = readValue(FFileName, section, ident);
    return value ? StrToIntDef(*value, defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const String &section, const String &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

TDateTime TIniFile::ReadDateTime(const String &section, const String &ident, TDateTime defaultValue) const
{
    const std::optional<String> value = readValue(FFileName, section, ident);
    return value ? StrToDateTimeDef(*value, defaultValue) : defaultValue;
}

void TIniFile::WriteString(const String &section, const String &ident, const String &text)
{
    QStringList lines;
    if (!readLines(FFileName, lines))
        raiseWriteError(FFileName); // never replace a file whose content could not be read
    const String sectionName = Trim(section);
    const String key = Trim(ident);
    // A line break in a value would start new lines of the file.
    const String value = String(text).replace(u'\r', u' ').replace(u'\n', u' ');
    const Location at = locate(lines, sectionName, key);
    if (at.entry >= 0) {
        lines[at.entry] = entryOf(lines[at.entry])->key + u'=' + value;
    } else if (at.section >= 0) {
        lines.insert(at.lastEntry + 1, key + u'=' + value);
    } else {
        lines.append(u'[' + sectionName + u']');
        lines.append(key + u'=' + value);
    }
    writeLines(FFileName, lines);
}

void TIniFile::WriteInteger(const String &section, const String &ident, int32 value)
{
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const String &section, const String &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteDateTime(const String &section, const String &ident, TDateTime value)
{
    WriteString(section, ident, DateTimeToStr(value));
}
