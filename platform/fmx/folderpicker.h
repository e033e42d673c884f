#pragma once
// The folder picker.
#include "platform/rtl/types.h"

// Shows the folder dialog titled caption, starting at root. True with the
// chosen folder in directory; false with directory emptied when the user
// cancels, or false with directory untouched when the platform offers no
// dialog service.
bool SelectDirectory(const String &caption, const String &root, String &directory);
