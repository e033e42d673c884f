#pragma once
// String lists stored scrambled (their UTF-8 text, every byte XORed with a
// one-byte key from the caller), and splitting a text at a character.
#include <memory>

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"
#include "utility/tkxtwostringlist.h"

// Writes the list's UTF-8 text (with its byte-order mark) scrambled; creates
// or overwrites the file. Returns 0.
int32 SaveStringsScrambled(const TStrings &strings, const String &fileName, const Byte &key);
// -1 when no such file exists (the list is left as it was); otherwise the
// list's lines become the file's unscrambled text and the result is 0.
int32 LoadStringsScrambled(const String &fileName, TStrings &strings, const Byte &key);
// XORs every byte of the stream's memory with the key; the position stays. Returns 0.
int32 XorStreamBytes(TMemoryStream &stream, const Byte &key);
// The list's UTF-8 bytes as in the file, scrambled, positioned at the end.
// The list keeps its lines.
std::unique_ptr<TMemoryStream> ScrambleStringsToStream(const TStrings &strings, const Byte &key);
// The texts between separators: k separators give k+1 tokens, empty ones
// included; the empty text gives none. Characters are compared with the
// locale-aware comparison.
std::unique_ptr<TStringList> SplitAtChar(const String &text, WideChar separator);
// One pair per line, each line split at the first separator.
std::unique_ptr<TKxTwoStringList> SplitLinesAtChar(const TStrings &lines, WideChar separator);
