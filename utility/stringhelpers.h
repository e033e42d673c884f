#pragma once
// Tests on texts and characters, case changes, path and drive texts, small
// formats and random numbers. Positions are 1-based; a character is one
// UTF-16 code unit. Letters, white space and punctuation are the C locale's
// classes whatever locale the process runs in: only A-Z and a-z are letters
// and change case.
#include "platform/rtl/types.h"

// Path and drive texts. Drive forms are Windows forms ("D:", "\\server\share"),
// handled as plain text.
String GetDefaultRoot();
String GetUserHomePath();
String GetPathDrive(const String &path);
String GetDriveRoot(const String &path);

// Validity checks: every text, the empty one included, is accepted.
bool IsValidPathText(const String &text);
bool IsValidFileMask(const String &mask);

// Character and space tests; each answers false for the empty text.
bool ContainsChar(const String &text, WideChar ch);
bool ContainsUnderscore(const String &text);
bool ContainsDot(const String &text);
bool StartsWithSpace(const String &text);
bool EndsWithSpace(const String &text);
bool ContainsDoubleSpace(const String &text);
// Some ch comes after a run of one or more spaces.
bool HasSpaceBefore(const String &text, WideChar ch);
// Some ch, or run of ch, is directly followed by a space.
bool HasSpaceAfter(const String &text, WideChar ch);
bool IsEmptyText(const String &text);

// Case tests; each answers false for the empty text.
bool HasUpperCase(const String &text);
bool HasLowerCase(const String &text);
bool IsSingleUpperCase(const String &text);
bool NeverMatches(const String &text);

// Case changes. Each keeps the length, copies what it does not change and
// ends the result before the first character of code 0.
String ToSentenceCase(const String &text);
// A word starts at the beginning and after white space or punctuation.
String ToTitleCase(const String &text);
String SwapCase(const String &text);
// One draw of rand() per letter: odd makes it lower case, even upper case.
String ToRandomCase(const String &text);

// Every code unit moved up or down by amount, modulo 65536; the result ends
// before the first unit that becomes 0.
String ShiftCharCodesUp(const String &text, uint16 amount);
String ShiftCharCodesDown(const String &text, uint16 amount);

// One draw of rand() modulo count; count must be non-zero.
int32 RandomFrom(int32 start, int32 count);
int32 RandomBelow(int32 count);

// Cuts text to width characters, or puts copies of pad in front of it
// (width - length times).
String PadTextLeft(const String &text, int32 width, const String &pad);
// A text of count characters for the caller to overwrite.
String MakeTextOfLength(int32 count);
// "12345678-9" -> "12.345.678-9": characters 1-2, 3-5, 6-8 and 10-11 with
// the separators always written.
String FormatDottedCode(const String &code);
// Eight binary digits, most significant first.
String ByteToBinary(Byte value);
// Two decimals and a unit from "Bytes" to "TB", steps of 1024.
String FormatByteSize(int32 bytes);
