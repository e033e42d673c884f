#pragma once
// INI file with the rules of the Windows profile functions: "[section]"
// headers and "key=value" lines, section and key names compared without
// regard to case, blanks around names and values ignored, and a missing file
// or key read as the default. The file is read once, when the object is
// made; every write reaches the file at once, through a temporary file in the
// same folder that replaces it, so the file is never left half-written.
// Values are read whole, exactly as they stand between the blanks (quotes
// included). The file is UTF-8, with or without a byte-order mark; lines of
// the file that are not touched (comments, unknown lines, bytes that are not
// UTF-8, damaged lines) are kept byte for byte, and so are the file's mark
// and line ends; new lines take the file's first line end. The new file keeps
// the old one's permissions; a link is followed and stays a link. Names go
// to the system as their own bytes, UTF-8 or not. A file that exists but
// cannot be read whole (larger than 64 MiB, for one) reads as defaults and
// is never replaced: writes to it raise.
#include <QByteArray>

#include <optional>

#include "platform/rtl/types.h"

class TIniFile {
public:
    explicit TIniFile(const String &fileName);

    String ReadString(const String &section, const String &ident, const String &defaultValue) const;
    // Decimal or "0x" hexadecimal; malformed text gives the default.
    int32 ReadInteger(const String &section, const String &ident, int32 defaultValue) const;
    // Read as an integer: 0 is false, any other integer true.
    bool ReadBool(const String &section, const String &ident, bool defaultValue) const;
    // In the short date and long time form of FormatSettings.
    TDateTime ReadDateTime(const String &section, const String &ident, TDateTime defaultValue) const;

    // Raise EIniFileException naming the file when it cannot be read or
    // written, when the file would grow beyond what the reader takes, or when
    // the value would not read back (a key with "=", a section with "]", a
    // line longer than 1 MiB); the file is then left as it was. Line breaks
    // in a value are written as spaces.
    void WriteString(const String &section, const String &ident, const String &value);
    void WriteInteger(const String &section, const String &ident, int32 value);
    // Writes "1" or "0".
    void WriteBool(const String &section, const String &ident, bool value);
    void WriteDateTime(const String &section, const String &ident, TDateTime value);

private:
    std::optional<String> ReadValue(const String &section, const String &ident) const;

    String FFileName;
    // False when the file exists but could not be read whole.
    bool FReadable = true;
    // The file's bytes, as read or as last written.
    QByteArray FContent;
};
