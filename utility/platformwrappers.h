#pragma once
// One call each for the message box, the shell, the folder picker and the
// clipboard: 0 for success, -1 for failure. UI thread only.
#include <optional>

#include "platform/fmx/windowhandle.h"
#include "platform/rtl/types.h"

// Shows message in the plain message box; 0 once the user has closed it.
int ShowInfoMessage(const String &message);

// Asks the shell to carry out operation on fileName: 0 when the shell reports
// success, -1 when it reports failure. An absent parameters or folder goes to
// the shell as nothing, a given one (the empty text too) as its text; folder
// is the working folder.
int RunShellExecute(TWindowHandle window, const String &operation, const String &fileName,
                    const std::optional<String> &parameters, const std::optional<String> &folder, int showCommand);

// Shows the folder picker titled caption, starting at startFolder: 0 with the
// chosen folder in folder; -1 when the picker was cancelled (folder emptied)
// or cannot be shown (folder unchanged).
int SelectFolder(const String &caption, const String &startFolder, String &folder);

// Puts text on the clipboard as plain text; 0, also when the platform offers
// no clipboard.
int CopyTextToClipboard(const String &text);
