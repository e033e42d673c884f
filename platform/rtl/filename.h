#pragma once
// File names are bytes on Linux and Strings in the program. The conversion is
// lossless: valid UTF-8 becomes its characters, and every byte that is not
// part of a valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte
// (U+DC80..U+DCFF), which converts back to the same byte. So every name read
// from the file system can be opened again.
#include <QByteArray>

#include <cstddef>

#include "platform/rtl/types.h"

// The bytes of a file name. Lone surrogates U+DC80..U+DCFF become their byte;
// any other lone surrogate (which no name read from disk produces) becomes "?".
QByteArray FileNameToBytes(const String &fileName);

// The String of a file name's bytes.
String FileNameFromBytes(const char *bytes, std::size_t length);
inline String FileNameFromBytes(const QByteArray &bytes)
{
    return FileNameFromBytes(bytes.constData(), std::size_t(bytes.size()));
}

// A text that names the same file, is valid Unicode and is safe to paste
// into a shell or a terminal, for the clipboard: the name itself when it
// holds no byte that is not UTF-8 and no control character (C0, DEL, C1);
// else the name in the shell's $'...' quoting, where each such byte, and each
// byte of such a character, is \xHH and backslashes and single quotes are
// escaped, so that a shell reads it back as the same bytes.
String FileNameAsText(const String &fileName);
