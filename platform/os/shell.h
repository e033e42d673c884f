#pragma once
// Opening documents, folders and web or mail addresses with the program the
// desktop associates with them, answered in the Windows shell's result codes:
// above 32 for success, 32 or less for failure.
#include <functional>

#include "platform/rtl/types.h"

// The native handle of a window; the shell's owner window for any message.
using HWND = void *;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int SE_ERR_NOASSOC = 31;

// The characters of text as the shell call takes them: '\0'-terminated and
// never a null pointer, also for the empty text. Valid while text is unchanged.
const WideChar *ShellText(const String &text);

// Carries out operation on file. The one operation known is "open" (an absent
// or empty operation means "open" too); any other answers SE_ERR_NOASSOC.
// Web and mail addresses (http:, https:, mailto:) go to the opener as they
// are; anything else is a local file or folder, taken relative to directory
// when it is relative, that must exist (else ERROR_FILE_NOT_FOUND) and goes
// to the opener as an absolute path. directory, when given and not empty, is
// the opened program's working folder. Documents take no parameters, so
// parameters are not passed on; the window manager places the window, so the
// owner window and the show command have no effect here.
int ShellExecuteW(HWND window, const WideChar *operation, const WideChar *file, const WideChar *parameters,
                  const WideChar *directory, int showCommand);

// Opens target (an absolute path or an address) with workingFolder (empty:
// the current folder) and answers the shell's result code. The default starts
// xdg-open in a session of its own and waits briefly for its exit status: a
// non-zero status, or no xdg-open at all, answers SE_ERR_NOASSOC. Tests put
// in their own so that no program is launched.
using TShellOpener = std::function<int(const String &target, const String &workingFolder)>;

// Replaces the opener that ShellExecuteW uses; an empty function puts the
// default back.
void SetShellOpener(TShellOpener opener);
