/*
 * Builds a batch in memory, saves it beside the executable, starts cmd.exe on it and ends the
 * process. The single-file and files-only overloads both end in the one taking two lists. Paths
 * are checked while the batch exists only in memory, so a refused path leaves no file behind.
 */
#include "utility/selfbat.h"

#include "platform/os/createprocess.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/process.h"

namespace {
String Quoted(const String &text)
{
    return u'"' + text + u'"';
}

// The path in quotes, checked to stand in one batch line as it is: the batch
// has no escape for a quote, and the ANSI code page would replace what it
// cannot hold, so a different file would be named.
String QuotedPath(const String &path)
{
    const TEncoding *ansi = TEncoding::ANSI();
    // A character the code page lacks comes back from the round trip as a different one, and the
    // comparison fails.
    const bool fits = !path.contains(u'"') && !path.contains(u'\r') && !path.contains(u'\n') &&
                      ansi->GetString(ansi->GetBytes(path)) == path;
    if (!fits)
        throw EArgumentException("The path cannot stand in a batch line: " + path);
    return Quoted(path);
}

void AddBatchLines(TStrings &batch, const TStrings &files, const TStrings &folders, const String &batchFile)
{
    batch.Add("@echo off");
    batch.Add(":wait");
    // Serves as a pause of about a second between two rounds of deleting.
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
    // Has to come last: cmd.exe reads a batch file while running it, so later lines could no
    // longer be read.
    batch.Add("del /f /q " + QuotedPath(batchFile));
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
    // Stands outside the try block so that a failed write reaches the caller instead of turning
    // into the 0 of a refused path.
    batch.SaveToFile(batchFile, TEncoding::ANSI());
    // Plain quoting is enough here, as AddBatchLines has already put this path through QuotedPath.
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
