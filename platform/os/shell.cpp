#include "platform/os/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
// What the Windows shell answers for a started program.
constexpr int ShellStarted = 42;

int OpenWithDesktop(const String &target, const String &workingFolder)
{
    // An argument list, never a shell command line: the target cannot turn
    // into a command, and being absolute or an address it cannot pass for an
    // option of xdg-open either.
    return QProcess::startDetached("xdg-open", {target}, workingFolder) ? ShellStarted : SE_ERR_NOASSOC;
}

TShellOpener &CurrentOpener()
{
    static TShellOpener opener = OpenWithDesktop;
    return opener;
}

String FromShellText(const WideChar *text)
{
    return text ? String::fromUtf16(text) : String();
}

bool IsAddress(const String &file)
{
    static const QRegularExpression scheme("^(https?|mailto):", QRegularExpression::CaseInsensitiveOption);
    return scheme.match(file).hasMatch();
}

bool IsOpen(const String &operation)
{
    return operation.isEmpty() || operation.compare(u"open", Qt::CaseInsensitive) == 0;
}
} // namespace

const WideChar *ShellText(const String &text)
{
    return text.isNull() ? u"" : reinterpret_cast<const WideChar *>(text.utf16());
}

int ShellExecuteW(HWND, const WideChar *operation, const WideChar *file, const WideChar *,
                  const WideChar *directory, int)
{
    const String workingFolder = FromShellText(directory);
    String target = FromShellText(file);
    if (!IsAddress(target)) {
        const QFileInfo local(QDir(workingFolder), target);
        if (target.isEmpty() || !local.exists())
            return ERROR_FILE_NOT_FOUND;
        target = local.absoluteFilePath();
    }
    if (!IsOpen(FromShellText(operation)))
        return SE_ERR_NOASSOC;
    return CurrentOpener()(target, workingFolder);
}

void SetShellOpener(TShellOpener opener)
{
    CurrentOpener() = opener ? std::move(opener) : TShellOpener(OpenWithDesktop);
}
