#include "platform/os/shell.h"

#include <QDir>
#include <QRegularExpression>

#include <chrono>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"

extern char **environ;

namespace {
// What the Windows shell answers for a started program.
constexpr int ShellStarted = 42;
// How long xdg-open may take to tell a failure by its exit status.
constexpr auto ExitStatusWait = std::chrono::milliseconds(1000);

// An early exit status of 0 or a process still running means the program
// has started; another status is xdg-open's failure (nothing associated, no
// such file, no desktop). A process still running is reaped once it ends.
int AwaitStart(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + ExitStatusWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ShellStarted : SE_ERR_NOASSOC;
        if (ended < 0)
            return ShellStarted;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return ShellStarted;
}

int OpenWithDesktop(const String &target, const String &workingFolder)
{
    // An argument list, never a shell command line: the target cannot turn
    // into a command, and being absolute or an address it cannot pass for an
    // option of xdg-open either. Its own session lets it outlive the program.
    // The name's own bytes go through, also those that are not UTF-8.
    QByteArray program("xdg-open");
    QByteArray argument = FileNameToBytes(target);
    const QByteArray folder = FileNameToBytes(workingFolder);
    char *arguments[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? AwaitStart(pid) : SE_ERR_NOASSOC;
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
        if (target.isEmpty())
            return ERROR_FILE_NOT_FOUND;
        // Joined as text and looked up through the layer, so that names that
        // are not UTF-8 and paths beyond the system's limit stay exact.
        target = QDir(workingFolder).absoluteFilePath(target);
        if (!FileExists(target) && !DirectoryExists(target))
            return ERROR_FILE_NOT_FOUND;
    }
    if (!IsOpen(FromShellText(operation)))
        return SE_ERR_NOASSOC;
    return CurrentOpener()(target, workingFolder);
}

void SetShellOpener(TShellOpener opener)
{
    CurrentOpener() = opener ? std::move(opener) : TShellOpener(OpenWithDesktop);
}
