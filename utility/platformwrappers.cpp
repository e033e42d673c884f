/*
 * Puts the dialog service, the shell, the folder picker and the clipboard service behind plain
 * functions with an int result. Optional shell texts go through one helper that keeps an absent
 * text apart from an empty one.
 */
#include "utility/platformwrappers.h"

#include "platform/fmx/clipboard.h"
#include "platform/fmx/dialogservice.h"
#include "platform/fmx/folderpicker.h"
#include "platform/fmx/platformservices.h"
#include "platform/os/shell.h"

namespace {
const WideChar *OptionalShellText(const std::optional<String> &text)
{
    return text ? ShellText(*text) : nullptr;
}
} // namespace

int ShowInfoMessage(const String &message)
{
    TDialogServiceSync::ShowMessage(message);
    return 0;
}

int RunShellExecute(TWindowHandle window, const String &operation, const String &fileName,
                    const std::optional<String> &parameters, const std::optional<String> &folder, int showCommand)
{
    const int result = ShellExecuteW(window.Native(), ShellText(operation), ShellText(fileName),
                                     OptionalShellText(parameters), OptionalShellText(folder), showCommand);
    // ShellExecuteW signals success with a value above 32, while 32 and below are error codes: 33
    // gives 0, 2 gives -1.
    return result > 32 ? 0 : -1;
}

int SelectFolder(const String &caption, const String &startFolder, String &folder)
{
    return SelectDirectory(caption, startFolder, folder) ? 0 : -1;
}

int CopyTextToClipboard(const String &text)
{
    IFMXClipboardService *clipboard = nullptr;
    if (TPlatformServices::Current().SupportsPlatformService(clipboard))
        clipboard->SetClipboard(TValue::From(text));
    return 0;
}
