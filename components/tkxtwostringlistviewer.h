#pragma once
// A modal window that lists a string-pair list, one memo line per pair:
// first text, " | ", second text. The list stays as it is; the window is
// destroyed before the call returns. UI thread only.
#include "platform/rtl/types.h"

class TKxTwoStringList;

// Always 0.
int32 ShowDebugViewer(const TKxTwoStringList &list);
