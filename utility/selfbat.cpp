#include "utility/selfbat.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/createprocess.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/process.h"

namespace {
String Quoted(const String &text)
{
    return u'"' + text + u'"';
}

// The path in quotes, checked to stand in one batch line as it is: the batch
// has no escape for a quote, the system reads a path only up to a NUL, and
// the ANSI code page would replace what it cannot hold, so a different file
// would be named.
String QuotedPath(const String &path)
{
    const TEncoding *ansi = TEncoding::ANSI();
    const bool fits = !path.contains(u'"') && !path.contains(u'\r') && !path.contains(u'\n') &&
                      !path.contains(QChar(0)) && ansi->GetString(ansi->GetBytes(path)) == path;
    if (!fits)
        throw EArgumentException("The path cannot stand in a batch line: " + path);
    return Quoted(path);
}

void AddBatchLines(TStrings &batch, const TStrings &files, const TStrings &folders, const String &batchFile)
{
    batch.Add("@echo off");
    batch.Add(":wait");
    batch.Add("ping 127.0.0.1 -n 2 -w 500 > NUL");
    for (int32 i = 0; i < files.Count(); ++i)
        batch.Add("del /f /q " + QuotedPath(files[i]));
    for (int32 i = 0; i < files.Count(); ++i)
        batch.Add("if exist " + QuotedPath(files[i]) + " goto wait");
    for (int32 i = 0; i < folders.Count(); ++i) {
        const String folder = folders[i];
        if (folder.isEmpty())
            continue;
        batch.Add("cd " + QuotedPath(TPath::GetDirectoryName(folder)));
        batch.Add("rmdir /s /q " + QuotedPath(folder));
    }
    batch.Add("del /f /q " + QuotedPath(batchFile));
}
String SystemReason() { return String::fromLocal8Bit(std::strerror(errno)); }

[[noreturn]] void RaiseCreateError(const String &fileName, const String &reason)
{
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

// Removes an old regular file of the name, so that the batch goes into a new
// one and never through a second name of another file. Anything else of the
// name (a link, a folder, a FIFO) is refused without being opened.
void ClearTheName(const QByteArray &path, const String &fileName)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return;
    if (!S_ISREG(status.st_mode))
        RaiseCreateError(fileName, "It exists and is not a regular file.");
    if (::unlink(path.constData()) != 0)
        RaiseCreateError(fileName, SystemReason());
}

// Writes the lines into a file made new under fileName, never through a link.
void SaveToNewFile(const TStrings &lines, const String &fileName)
{
    TMemoryStream text;
    lines.SaveToStream(text, TEncoding::ANSI());
    const QByteArray path = FileNameToBytes(fileName);
    ClearTheName(path, fileName);
    const TOwnedHandle file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.Handle() < 0)
        RaiseCreateError(fileName, SystemReason());
    const auto *bytes = reinterpret_cast<const char *>(text.Memory());
    if (WriteAll(file.Handle(), bytes, text.Size()) < text.Size())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, SystemReason()));
}
} // namespace

int32 RemoveFilesAndSelf(const TStrings &files, const TStrings &folders)
{
    const String batchFile = ExtractFilePath(ParamStr(0)) + "selfbat.bat";
    TStringList batch;
    try {
        AddBatchLines(batch, files, folders, batchFile);
    } catch (const std::exception &) {
        return 0;
    }
    SaveToNewFile(batch, batchFile);
    if (!CreateProcessW("cmd.exe /c " + Quoted(batchFile)))
        return -1;
    ExitProcessNow(0);
}

int32 RemoveFilesAndSelf(const String &fileName)
{
    TStringList files;
    files.Add(fileName);
    return RemoveFilesAndSelf(files, TStringList());
}

int32 RemoveFilesAndSelf(const TStrings &files)
{
    return RemoveFilesAndSelf(files, TStringList());
}
