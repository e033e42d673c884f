// The main window's results: the detail pane, the grid's pop-up commands,
// Alt+R and the Help menu.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "app/tmythread_class.h"
#include "components/messagedialoghelper.h"
#include "platform/os/shell.h"
#include "platform/rtl/filename.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "utility/platformwrappers.h"

namespace {
const int32 NameColumn = 0;
const int32 PathColumn = 5;

// Builds one message window, shows it modally and releases it.
template <class TShow>
void ShowMessageWindow(const TShow &show)
{
    const std::unique_ptr<TMessageDialogHelper> helper = NewMessageDialogHelper();
    show(*helper);
    helper->Release();
}

// The shell takes a relative path that starts like "http:" or "mailto:" for
// an address; an absolute path always names the file.
String AbsolutePath(const String &path)
{
    return path.startsWith(PathDelim) ? path : IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
}

// Opens target with the shell; a failure the shell reports is shown.
void ShellOpen(TWindowHandle window, const String &target)
{
    const String operation = "open";
    if (RunShellExecute(window, operation, target, std::nullopt, std::nullopt, SW_SHOWNORMAL) != 0)
        ShowMessageWindow([&](TMessageDialogHelper &helper) {
            helper.ShowShellExecuteError(AppInfo->GetProductName(), operation, target);
        });
}
} // namespace

void TForm1::pStringGridSelectCell(TObject *, int, int ARow, bool &)
{
    const int32 rows = pStringGrid->GetRowCount();
    if (ARow < 0 || ARow >= rows)
        return;
    TStrings &lines = *pMemoInfo->Lines();
    lines.Clear();
    lines.Add("Path: " + pStringGrid->GetCell(PathColumn, ARow));
    const auto *hit = static_cast<const TFileHit *>(pStringGrid->GetRowData(ARow));
    if (!hit)
        return;
    const int32 found = hit->Lines->Count();
    const double shown = pNumberOfLinesToShow->Value();
    if (found == 0 || !(shown > 0))
        return;
    // The box may hold a fraction: a part of a line counts as a line.
    const int32 count = shown >= found ? found : int32(std::ceil(shown));
    for (int32 i = 0; i < count; ++i)
        lines.Add("Line #" + IntToStr(hit->Lines->GetNumber(i)) + " Line:" + hit->Lines->GetText(i));
}

void TForm1::SelectFirstResultRow()
{
    pStringGrid->SetFocus();
    if (pStringGrid->GetRowCount() == 0)
        return;
    pStringGrid->SetRow(0);
    pStringGrid->SetColumnIndex(0);
    // The grid raises OnSelectCell only when the current cell changes.
    bool canSelect = true;
    pStringGridSelectCell(this, 0, 0, canSelect);
}

void TForm1::actionOpenFileExecute(TObject *)
{
    const String path = pStringGrid->GetCell(PathColumn, pStringGrid->GetSelected());
    if (FileExists(path))
        ShellOpen(Handle(), AbsolutePath(path));
    else
        ShowMessageWindow([&](TMessageDialogHelper &helper) {
            helper.ShowFileNotFound(AppInfo->GetProductName(), path);
        });
}

void TForm1::actionOpenFileFolderExecute(TObject *)
{
    const int32 row = pStringGrid->GetSelected();
    if (row < 0)
        return;
    const String path = pStringGrid->GetCell(PathColumn, row);
    if (!FileExists(path))
        return;
    const String folder = ExtractFilePath(path);
    if (DirectoryExists(folder))
        ShellOpen(Handle(), AbsolutePath(folder));
    else
        ShowMessageWindow([&](TMessageDialogHelper &helper) {
            helper.ShowDirectoryNotFound(AppInfo->GetProductName(), folder);
        });
}

void TForm1::CopyColumnToClipboard(int32 column)
{
    // The clipboard takes valid Unicode only, and the text is pasted into
    // shells: a name with bytes that are not UTF-8 or with control
    // characters goes in a quoted form that still names the same file.
    TStringList texts;
    const TKxIntList &selected = *pStringGrid->GetSelectedRows();
    if (selected.Count() > 0) {
        for (int32 i = 0; i < selected.Count(); ++i)
            texts.Add(FileNameAsText(pStringGrid->GetCell(column, selected.GetValue(i))));
    } else {
        for (int32 row = 0; row < pStringGrid->GetRowCount(); ++row)
            texts.Add(FileNameAsText(pStringGrid->GetCell(column, row)));
    }
    if (texts.Count() > 0)
        CopyTextToClipboard(texts.Text());
}

void TForm1::actionCopyTheNamesOfTheSelectedFilesToClipboardExecute(TObject *)
{
    CopyColumnToClipboard(NameColumn);
}

void TForm1::actionCopyThePathsOfTheSelectedFilesToTheClipboardExecute(TObject *)
{
    CopyColumnToClipboard(PathColumn);
}

void TForm1::PopupMenuStringGridPopup(TObject *)
{
    const bool selection = pStringGrid->GetSelectedRows()->Count() > 0;
    pPopupItemCopyTheNamesToClipboard->SetText(selection ? "Copy the names of selected files to Clipboard"
                                                         : "Copy the names of all files to Clipboard");
    pPopupItemCopyThePathFileNamesToClipboard->SetText(selection
                                                           ? "Copy the paths of the selected files to the clipboard"
                                                           : "Copy the paths of all files to the Clipboard");
}

void TForm1::FormKeyDown(TObject *, Word &, WideChar &KeyChar, TShiftState Shift)
{
    if (Shift.Contains(ssAlt) && (KeyChar | 0x20) == u'r')
        SelectFirstResultRow();
}

void TForm1::actionHelpExecute(TObject *)
{
    AppInfo->OpenHelpFile(Handle());
}

void TForm1::actionProductHomePageExecute(TObject *)
{
    AppInfo->OpenProductHomePage(this);
}

void TForm1::actionAboutExecute(TObject *)
{
    AppInfo->ShowAboutBox(this, *pImageList, 0);
}

void TForm1::actionCopyPathToClipboardExecute(TObject *)
{
    const int32 row = pStringGrid->GetSelected();
    if (row >= 0 && row < pStringGrid->GetRowCount())
        CopyTextToClipboard(FileNameAsText(pStringGrid->GetCell(PathColumn, row)));
}

void TForm1::actionShowWhatHasBeenFoundInTheFileExecute(TObject *)
{
    pMemoInfo->SetEnabled(false);
    pMemoInfo->SetVisible(false);
}
