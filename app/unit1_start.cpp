// The main window's start and exit: stored settings into the controls, and
// back into the settings file when the window closes.
#include <algorithm>
#include <vector>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "platform/rtl/datetime.h"

namespace {
// Only the include box falls back to this mask; the other three boxes fall back to empty text.
const String fallbackMask = "*.*";

// The stored history and selection of one combo edit.
void LoadHistory(TbwComboEdit &combo, bool clearFirst, const String &commaText, int32 index, const String &fallback)
{
    if (clearFirst)
        combo.Clear();
    combo.Items()->SetCommaText(commaText);
    // A stored index outside the list, -1 included, selects nothing and shows the fallback text:
    // with 3 entries, 0 to 2 select one and 3 does not.
    if (index >= 0 && index < combo.GetCount())
        combo.SetItemIndex(index);
    else {
        combo.SetItemIndex(-1);
        combo.SetText(fallback);
    }
    combo.SetDropDownCount(30);
    if (combo.Items()->CommaText().isEmpty())
        combo.SetText(fallback);
}

// A stored size that cannot show the window (0 or less, or none) keeps the
// design size; one larger than the screen is cut to it, so that the panels
// are laid out for the size the window will have.
void ApplyStoredSize(TForm1 &form)
{
    // A stored height of 0 keeps the design height, and 2000 where 1040 is the largest gives 1040.
    if (AppInfo->GetHeight() >= 1)
        form.SetHeight(std::min(AppInfo->GetHeight(), form.LargestClientHeight()));
    if (AppInfo->GetWidth() >= 1)
        form.SetWidth(std::min(AppInfo->GetWidth(), form.LargestClientWidth()));
}

// One key of section options and the control it feeds. The writer spells
// the section as it does for each key; names compare without case.
struct TOptionKey {
    const char *Name;
    const char *WrittenSection;
    // A row sets one kind of control: Box, Date together with Time, Number, or Item. ReadOptions
    // and WriteOptions test them in that order and take Item without a test, so a row must never
    // leave all of them null.
    TCheckBox *Box = nullptr;
    TDateEdit *Date = nullptr;
    TTimeEdit *Time = nullptr;
    TNumberBox *Number = nullptr;
    TMenuItem *Item = nullptr;
};

// ReadOptions and WriteOptions both walk this one table, so a key added here is loaded and saved
// alike. The controls must already exist, since their pointers are copied into the rows.
std::vector<TOptionKey> OptionKeys(const TForm1 &f)
{
    return {
        {"CreationTime", "options", f.pCheckBoxCreationTime},
        {"CreationTimeFrom", "Options", f.pCheckBoxCreationTimeFrom},
        {"CreationTimeFromDateTime", "Options", nullptr, f.pCreationTimeFromDate, f.pCreationTimeFromTime},
        {"CreationTimeTo", "Options", f.pCheckBoxCreationTimeTo},
        {"CreationTimeToDateTime", "Options", nullptr, f.pCreationTimeToDate, f.pCreationTimeToTime},
        {"LastAccessTime", "Options", f.pCheckBoxLastAccessTime},
        {"LastAccessTimeFrom", "Options", f.pCheckBoxLastAccessTimeFrom},
        {"LastAccessTimeFromDateTime", "Options", nullptr, f.pLastAccessTimeFromDate, f.pLastAccessTimeFromTime},
        {"LastAccessTimeTo", "Options", f.pCheckBoxLastAccessTimeTo},
        {"LastAccessTimeToDateTime", "Options", nullptr, f.pLastAccessTimeToDate, f.pLastAccessTimeToTime},
        {"TimeStamp", "Options", f.pCheckBoxTimeStamp},
        {"TimeStampFrom", "Options", f.pCheckBoxTimeStampFrom},
        {"TimeStampFromDateTime", "Options", nullptr, f.pTimeStampFromDate, f.pTimeStampFromTime},
        {"TimeStampTo", "Options", f.pCheckBoxTimeStampTo},
        {"TimeStampToDateTime", "Options", nullptr, f.pTimeStampToDate, f.pTimeStampToTime},
        {"MinimunFileSize", "Options", f.pCheckBoxMinimunFileSize},
        {"MinimunSize", "Options", nullptr, nullptr, nullptr, f.pNumberMinimunFileSize},
        {"MaximunFileSize", "Options", f.pCheckBoxMaximunFileSize},
        {"MaximunSize", "Options", nullptr, nullptr, nullptr, f.pNumberMaximunFileSize},
        {"ViewDateAndFileSizeFilters", "options", nullptr, nullptr, nullptr, nullptr,
         f.MenuItemViewDateAndFileSizeFilters},
    };
}
} // namespace

void TForm1::FormCreate(TObject *)
{
    SetCaption(AppInfo->GetProductName() + " v" + AppInfo->GetVersion());
    pMemoInfo->Lines()->Clear();

    LoadHistory(*pPaths, true, AppInfo->GetPaths(), AppInfo->GetPathsItemIndex(), "");
    LoadHistory(*pIncludeFiles, true, AppInfo->GetIncludeFiles(), AppInfo->GetIncludeFilesItemIndex(), fallbackMask);
    LoadHistory(*pExcludeFiles, false, AppInfo->GetExcludeFiles(), AppInfo->GetExcludeFilesItemIndex(), "");
    LoadHistory(*pToSearch, false, AppInfo->GetToSearch(), AppInfo->GetToSearchItemIndex(), "");

    chkIncludeSubFolders->SetIsChecked(AppInfo->GetSearchSubFolders());
    chkCaseSensitiveSearch->SetIsChecked(AppInfo->GetCaseSensitiveQuery());
    const int32 lines = AppInfo->GetNumberOfLinesToShow();
    // Anything below 2 is shown as 1, so 0 and -5 become 1 while 5 stays 5.
    pNumberOfLinesToShow->SetValue(lines >= 2 ? lines : 1);

    pLabelCurrent->SetText("");
    pLabelCurrent->SetEnabled(false);

    // The order of the columns matters: the grid's commands read names from column 0 and paths
    // from column 5, so a column inserted before the path would break opening and copying.
    pStringGrid->AddColumn("File", 120);
    pStringGrid->AddColumn("File size (KB)", 100);
    pStringGrid->AddColumn("Creation time", 140);
    pStringGrid->AddColumn("Last access", 140);
    pStringGrid->AddColumn("Last modification", 140);
    pStringGrid->AddColumn("Path file", 600);
    pStringGrid->SetRowHeight(20);
    pStringGrid->TextSettings()->Font()->SetSize(12);
    pStringGrid->SetReadOnly(true);
    pStringGrid->ClearGrid();
    pStringGrid->SetRowCount(0);

    SetButtonState(bsStart);

    pMemoInfo->SetReadOnly(true);

    // Only -1 in both means that no place was stored; a window saved at Left -1 and Top 40 comes
    // back there.
    const bool neverSaved = AppInfo->GetLeft() == -1 && AppInfo->GetTop() == -1;
    SetLeft(neverSaved ? 0 : AppInfo->GetLeft());
    SetTop(neverSaved ? 0 : AppInfo->GetTop());
    ApplyStoredSize(*this);
    SetPosition(neverSaved ? TFormPosition::ScreenCenter : TFormPosition::DefaultPosOnly);
    // This needs the final height, so it follows ApplyStoredSize: a window 700 high gives a panel
    // of 540.
    pPanelMainTop->SetHeight(Single(Height() - 160));

    ReadOptions();
    // These handlers are called directly so that the enabled states match the loaded check marks
    // even where setting a box to the value it already had raises no change event.
    pCheckBoxCreationTimeChange(this);
    pCheckBoxLastAccessTimeChange(this);
    pCheckBoxTimeStampChange(this);
    pCheckBoxMinimunFileSizeChange(this);
    pCheckBoxMaximunFileSizeChange(this);
    // This comes last: when the stored view is off, it hides the filter panels and clears the five
    // section boxes that ReadOptions has just set.
    actionViewDateAndFileSizeFilters->Execute();
}

void TForm1::ReadOptions()
{
    const TIniFile &ini = *AppInfo->GetIniFile();
    const String section = "options";
    // The clock is read once, so that all date keys missing from the file get the same moment. A
    // missing check box key reads as off, a missing number as 0 and a missing view item as on.
    const TDateTime start = Now();
    for (const TOptionKey &key : OptionKeys(*this)) {
        if (key.Box)
            key.Box->SetIsChecked(ini.ReadBool(section, key.Name, false));
        else if (key.Date) {
            key.Date->SetDateTime(ini.ReadDateTime(section, key.Name, start));
            // One stored value feeds both editors. WriteOptions joins them again by adding: day
            // 45000 and 18:00, which is 0.75 of a day, are stored as 45000.75.
            key.Time->SetDateTime(key.Date->DateTime());
        } else if (key.Number)
            key.Number->SetValue(ini.ReadInteger(section, key.Name, 0));
        else
            key.Item->SetIsChecked(ini.ReadBool(section, key.Name, true));
    }
}

void TForm1::WriteOptions()
{
    TIniFile &ini = *AppInfo->GetIniFile();
    for (const TOptionKey &key : OptionKeys(*this)) {
        const String section = key.WrittenSection;
        if (key.Box)
            ini.WriteBool(section, key.Name, key.Box->IsChecked());
        else if (key.Date)
            ini.WriteDateTime(section, key.Name, key.Date->Date() + key.Time->Time());
        else if (key.Number)
            ini.WriteInteger(section, key.Name, SizeNumberToInt32(key.Number->Value()));
        else
            ini.WriteBool(section, key.Name, key.Item->IsChecked());
    }
}

void TForm1::actionExitExecute(TObject *)
{
    // A search running now ends, with its readers, before anything is written.
    EndSearchThread();
    // The list and the index belong together: at the next start LoadHistory selects by position in
    // the stored list.
    AppInfo->SetPaths(pPaths->Text(), pPaths->Items()->CommaText(), pPaths->ItemIndex());
    AppInfo->SetIncludeFiles(pIncludeFiles->Text(), pIncludeFiles->Items()->CommaText(), pIncludeFiles->ItemIndex());
    AppInfo->SetExcludeFiles(pExcludeFiles->Text(), pExcludeFiles->Items()->CommaText(), pExcludeFiles->ItemIndex());
    AppInfo->SetToSearch(pToSearch->Text(), pToSearch->Items()->CommaText(), pToSearch->ItemIndex());
    AppInfo->SetSearchSubFolders(chkIncludeSubFolders->IsChecked());
    AppInfo->SetCaseSensitiveQuery(chkCaseSensitiveSearch->IsChecked());
    AppInfo->SetNumberOfLinesToShow(SizeNumberToInt32(pNumberOfLinesToShow->Value()));
    AppInfo->SetMainFormBounds(Left(), Top(), Width(), Height());
    AppInfo->SaveSettings();
    // Only WriteOptions is covered here; an exception from SaveSettings leaves this method.
    try {
        WriteOptions();
    } catch (const std::exception &error) {
        // A full disk: the exit ends as a failed write of the other sections
        // does, once the message is read.
        Application->HandleException(error);
        // The process ends inside this call with -1, so the call with 0 below is reached only
        // after a successful write.
        EndMainFormProcess(-1);
    }
    EndMainFormProcess(0);
}

// Closing the window by any means is the Exit command: the process ends in
// it, so the framework's close never completes.
void TForm1::FormClose(TObject *Sender, TCloseAction &)
{
    actionExitExecute(Sender);
}

void TForm1::actionSettingsExecute(TObject *) {}

void TForm1::chkIncludeSubFoldersClick(TObject *)
{
    // AppInfo follows the box at each click; the exit stores the box's value once more with the
    // other settings.
    AppInfo->SetSearchSubFolders(chkIncludeSubFolders->IsChecked());
}

void TForm1::chkCaseSensitiveSearchClick(TObject *)
{
    AppInfo->SetCaseSensitiveQuery(chkCaseSensitiveSearch->IsChecked());
}
