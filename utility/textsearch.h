#pragma once
// Finding the lines of a text file that contain a text: the lines, numbers
// and texts that reading the file line by line through OpenTextReader gives,
// found without decoding the lines that cannot match, in bounded memory, and
// without ever blocking or raising.
#include <atomic>

#include "platform/rtl/types.h"
#include "utility/tkxstringintlist.h"

// A kept line longer than this many characters is cut to it (one less when
// the cut would split a surrogate pair) and ends in CutLineMark.
constexpr int32 MaxKeptLineLength = 4096;
constexpr char16_t CutLineMark = u'\u2026';

// Reads the file in the encoding DetectTextFileEncoding decides, splitting
// lines at CR, LF and CR LF and numbering them from 1. A line matches when it
// contains text: unchanged when caseSensitive, else after both are lowered
// as AnsiLowerCase lowers them (the user's locale). Each matching line is
// added to lines as (line text, number) until lines holds maxLines (a limit
// below 1 counts as 1); a text with a line break matches no line.
//
// Only a regular file is opened (never a FIFO, socket or device), and at
// most the size it had when opened is read (a file that shows size 0, as the
// kernel's pseudo-files do, at most 16 MiB), so a growing file ends. A line
// longer than the internal buffer (256 KiB) is searched in overlapping
// pieces; in the case-insensitive search, context rules of the lowering
// (the Greek final sigma) then look at most 32 characters beyond a piece.
//
// Returns 0 when the file was read to its end or to the limit, -1 when it
// could not be opened or a read failed; the lines found before a failed read
// stay in lines.
int32 FindLinesInFile(const String &path, const String &text, bool caseSensitive, int32 maxLines,
                      TKxStringIntList &lines);
// The same for the entry name of the folder open as folderHandle that its
// listing showed as a regular file (OpenListedFile).
int32 FindLinesInListedFile(int folderHandle, const String &name, const String &text, bool caseSensitive,
                            int32 maxLines, TKxStringIntList &lines);

// TEMPORARY until the shared pattern lands.
class TTextPattern {
public:
    TTextPattern(const String &text, bool caseSensitive) : Text(text), CaseSensitive(caseSensitive) {}
    String Text;
    bool CaseSensitive;
};
int32 FindLinesInListedFile(int folderHandle, const String &name, const TTextPattern &pattern, int32 maxLines,
                            TKxStringIntList &lines, const std::atomic<bool> *stop = nullptr);
