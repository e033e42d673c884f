#pragma once
// Locale-aware, case-sensitive text comparison under the user's locale: the
// one comparison every list, combo edit and splitter of the program uses.
#include "platform/rtl/types.h"

// Negative when a orders before b, 0 when equal, positive after. Two empty
// texts are equal and the empty text orders before any other.
int AnsiCompareStr(const String &a, const String &b);
