#pragma once
// Deciding a text file's encoding from its first bytes and opening the text
// reader on it in that encoding, plus a few small file-name and text routines.
#include <memory>

#include "platform/rtl/encoding.h"
#include "platform/rtl/streamreader.h"
#include "platform/rtl/types.h"

enum TTextFileEncoding : int32 {
    teUnreadable = 0, // the file cannot be opened
    teBinary = 1,     // the sample holds a byte 00
    teAscii = 2,      // the sample is empty or has no byte of 80 or above
    teUtf8Bom = 3,    // starts with EF BB BF
    teUtf8 = 4,       // bytes of 80 or above, all in well-formed UTF-8 sequences
    teUtf16LeBom = 5, // starts with FF FE
    teUtf16BeBom = 6, // starts with FE FF
    teAnsi = 7,       // bytes of 80 or above that are not well-formed UTF-8
};

// Looks at the byte-order mark in the first 4 bytes, else at the first 4096
// bytes; never reads more. Never raises: a file that cannot be opened or read
// is teUnreadable, and so is anything but a regular file (a FIFO, a socket, a
// device, also behind a link), which is never opened.
TTextFileEncoding DetectTextFileEncoding(const String &fileName);
// The same decision on the first bytes of a file (at most 4096 are looked at).
TTextFileEncoding ClassifyTextSample(const Byte *data, std::size_t size);

// What the reader is opened with for each class: the encoding and whether
// its own byte-order-mark detection is on.
struct TTextReaderChoice {
    const TEncoding *Encoding;
    bool DetectMark;
};
TTextReaderChoice ReaderChoiceFor(TTextFileEncoding code);

// A reader on the file in its detected encoding, with the reader's own mark
// detection on for the marked and the ANSI classes. The probe and the reader
// share one open of the file. Raises EFOpenError when the file cannot be
// opened (as for anything but a regular file).
std::unique_ptr<TStreamReader> OpenTextReader(const String &fileName, int32 bufferSize);

String YesNoText(bool value);
// The last path component without its extension.
String FileNameWithoutExtension(const String &fileName);
int32 TextNoOp(const String &text);
// Structural UTF-8 check: lead bytes C0..F7 open 1 to 3 continuation bytes
// 80..BF (so C0 80 passes); true for no bytes.
bool IsValidUtf8Bytes(const TBytes &bytes);
// 0: cannot be opened or the first 4096 bytes hold a 00; 1: not UTF-8;
// 2: UTF-8 (plain ASCII, or starting with EF BB BF); 3: empty.
int32 ProbeUtf8File(const String &fileName);
// Some ch is not directly preceded by a space.
bool HasCharWithoutSpaceBefore(const String &text, WideChar ch);
// Some space is not directly preceded by ch.
bool HasSpaceWithoutCharBefore(const String &text, WideChar ch);
// 'txt' for 'a/b.txt'; '' without an extension and for 'name.'.
String FileExtensionWithoutDot(const String &fileName);
// The mask test; a name without extension is matched against the mask
// without its extension, so 'README' matches '*.txt'.
bool MatchesFileMask(const String &fileName, const String &mask, bool caseSensitive);
int32 MinInt(int32 a, int32 b);
