#pragma once
// Finding the lines of a text file that contain a text: the lines, numbers
// and texts that reading the file line by line through OpenTextReader gives,
// found without decoding the lines that cannot match, in bounded memory, and
// without ever blocking or raising.
#include <atomic>
#include <memory>

#include "platform/rtl/types.h"
#include "utility/tkxstringintlist.h"

// A kept line longer than this many characters is cut to this many (one less
// at an end that would split a surrogate pair), and each cut end is marked
// with CutLineMark: the line's head is kept when the first hit lies in it,
// else a stretch with the first hit in its middle.
constexpr int32 MaxKeptLineLength = 4096;
constexpr char16_t CutLineMark = u'\u2026';

// What a search looks for, worked out once per search: the text, lowered as
// AnsiLowerCase lowers it unless case sensitive, and the lowering tables.
// Never changes once built, so several threads may search with one at once;
// copies share it.
class TTextPattern {
public:
    TTextPattern(const String &text, bool caseSensitive);

    struct TCompiled;
    const TCompiled &Compiled() const { return *FCompiled; }

private:
    std::shared_ptr<const TCompiled> FCompiled;
};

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
// The holes of a sparse file, which read as zero bytes, are passed over but
// for their last 64 KiB (unless the text holds U+0000): no line ends there,
// and the shorter run of zeros gives the same lines, numbers and kept texts.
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
// As FindLinesInListedFile, with a pattern built once. stop, when given, is
// looked at before every read of the file: once it is true the search returns
// -1 at once (the lines found so far stay in lines, the caller drops them).
int32 FindLinesInListedFile(int folderHandle, const String &name, const TTextPattern &pattern, int32 maxLines,
                            TKxStringIntList &lines, const std::atomic<bool> *stop = nullptr);
// As FindLinesInListedFile, for an entry that a look-up has just shown to be
// a regular file of size bytes (OpenLookedUpFile): at most that size is read.
int32 FindLinesInLookedUpFile(int folderHandle, const String &name, int64 size, const TTextPattern &pattern,
                              int32 maxLines, TKxStringIntList &lines, const std::atomic<bool> *stop = nullptr);
