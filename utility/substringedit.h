#pragma once
// Editing a run of characters in a text: overwrite, move, insert and delete,
// counted from the start or from the end; joins, trims and spacing fixes.
//
// Positions are 1-based and count UTF-16 code units; a "from end" position 1
// is the last character. The routines with an output argument answer 0 when
// they have written it and -1 when an argument is out of range or there is
// nothing to do, leaving it untouched then. Results built from new character
// sequences end before the first character of code 0.
#include "platform/rtl/types.h"

// Part replaces part.size() characters from pos, growing the text when it runs
// past the end. A pos beyond the end + 1 writes text unchanged.
int32 OverwriteAt(const String &text, int32 pos, const String &part, String &out);
// Part's last character lands on the posFromEnd-th character from the end; the
// length is kept, so what would fall before the start is dropped.
int32 OverwriteFromEnd(const String &text, int32 posFromEnd, const String &part, String &out);
// The run of count characters from start moves so that it begins at dest.
int32 MoveSubstring(const String &text, int32 start, int32 count, int32 dest, String &out);
// The run of count characters ending on the endFromEnd-th character from the
// end moves so that it ends on the destFromEnd-th position from the end.
int32 MoveSubstringFromEnd(const String &text, int32 endFromEnd, int32 count, int32 destFromEnd,
                           String &out);
int32 InsertSubstring(const String &text, int32 pos, const String &part, String &out);
// Part goes in so that posFromEnd - 1 characters of text follow it.
int32 InsertSubstringFromEnd(const String &text, int32 posFromEnd, const String &part, String &out);
// Removes count characters from pos, cut at the end; never leaves an empty text.
int32 DeleteSubstring(const String &text, int32 pos, int32 count, String &out);
// Removes count characters ending on the endFromEnd-th from the end, cut at
// the start; never leaves an empty text.
int32 DeleteSubstringFromEnd(const String &text, int32 endFromEnd, int32 count, String &out);

// Joins; -1 when either text is empty.
int32 PrependPart(const String &text, const String &part, String &out);
int32 AppendPart(const String &text, const String &part, String &out);
// Joins that accept empty texts.
String PrependString(const String &text, const String &part);
String AppendString(const String &text, const String &part);

// Drop the trailing or leading characters of code 32 or below; always 0.
int32 TrimRightTo(const String &text, String &out);
int32 TrimLeftTo(const String &text, String &out);

// Every run of spaces becomes one space. Out is always written; 0 when
// something was collapsed, -1 otherwise.
int32 CollapseDoubleSpaces(const String &text, String &out);

// Puts sep before each mark that does not follow a sep (a mark at the start
// needs none).
int32 InsertSeparatorBefore(const String &text, WideChar sep, WideChar mark, String &out);
int32 CountMissingSeparatorsBefore(const String &text, WideChar sep, WideChar mark);
int32 InsertSpaceBefore(const String &text, WideChar mark, String &out);

// Puts sep after each mark that is followed by something other than sep (a
// mark at the end needs none).
int32 InsertSeparatorAfter(const String &text, WideChar sep, WideChar mark, String &out);
int32 CountMissingSeparatorsAfter(const String &text, WideChar sep, WideChar mark);
int32 InsertSpaceAfter(const String &text, WideChar mark, String &out);
