#include "app/tmythread_class.h"

#include <utility>

#include "components/messagedialoghelper.h"
#include "components/tbwaniindicator_class.h"
#include "components/tbwbutton_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwlayout_class.h"
#include "components/tbwmemo_class.h"
#include "components/tbwstringgrid_class.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "utility/textsearch.h"

TFileHit::TFileHit(const String &fileName, const String &path, std::unique_ptr<TKxStringIntList> lines)
    : FileName(fileName), Path(path), Lines(std::move(lines))
{
}

int32 TFileHit::Clear()
{
    FileName.clear();
    Path.clear();
    Lines->Clear();
    return 0;
}

namespace {
void CopyStrings(const TStrings &from, TStringList &to)
{
    for (int32 i = 0; i < from.Count(); ++i)
        to.Add(from[i]);
}

// The values that are not empty, in their order.
TStringList NonEmpty(const TStrings &values)
{
    TStringList result;
    for (int32 i = 0; i < values.Count(); ++i)
        if (!values[i].isEmpty())
            result.Add(values[i]);
    return result;
}

bool AnyMatches(const std::vector<TMask> &masks, const String &name)
{
    for (const TMask &mask : masks)
        if (mask.Matches(name))
            return true;
    return false;
}

String SizeText(int64 size)
{
    const float kilobytes = float(double(size) * (1.0 / 1024));
    return Format("%17s", {FormatFloat("###,###,###,##0.0", kilobytes)});
}

// folder + "/" + name in one allocation.
String JoinPath(const String &folder, const String &name)
{
    String path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(PathDelim).append(name);
    return path;
}

String TimeText(TDateTime time) { return FormatDateTime("mm/dd/yyyy HH:nn:ss", time); }

// A file's row on its way to the grid: the cells in the order they are set,
// then the record.
struct TPostedRow {
    std::pair<int32, String> Cells[6];
    std::unique_ptr<TFileHit> Hit;
};
} // namespace

TMyThread::TMyThread(bool CreateSuspended, const TStrings &Paths, const TStrings &IncludeMasks,
                     const TStrings &ExcludeMasks, const String &TextToFind, TbwLabel *pLabelCurrent,
                     TbwStringGrid *pStringGrid, bool IncludeSubFolders, bool CaseSensitive,
                     TbwLayout *pLayoutSearch, TbwLayout *pLayoutOptions, TbwButton *pBtnSearch,
                     TbwButton *pBtnPause, TbwButton *pBtnStop, TbwButton *pBtnClear, TbwButton *pBtnContinue,
                     TbwAniIndicator *pAniIndicator, TbwMemo *pMemoInfo, int32 NumberOfLines,
                     const TSearchFilters &Filters)
    : TThread(CreateSuspended), TextToFind(TextToFind), pLabelCurrent(pLabelCurrent), pStringGrid(pStringGrid),
      IncludeSubFolders(IncludeSubFolders), CaseSensitive(CaseSensitive), pLayoutSearch(pLayoutSearch),
      pLayoutOptions(pLayoutOptions), pBtnSearch(pBtnSearch), pBtnPause(pBtnPause), pBtnStop(pBtnStop),
      pBtnClear(pBtnClear), pBtnContinue(pBtnContinue), pAniIndicator(pAniIndicator), pMemoInfo(pMemoInfo),
      NumberOfLines(NumberOfLines), Filters(Filters), PauseEvent(std::make_unique<TEvent>(false)), CellRow(0)
{
    CopyStrings(Paths, this->Paths);
    CopyStrings(IncludeMasks, this->IncludeMasks);
    CopyStrings(ExcludeMasks, this->ExcludeMasks);
}

TMyThread::~TMyThread() = default;

void TMyThread::PauseSearch() { PauseEvent->ResetEvent(); }

void TMyThread::ContinueSearch() { PauseEvent->SetEvent(); }

void TMyThread::StopSearch()
{
    Terminate();
    PauseEvent->SetEvent();
}

void TMyThread::Execute()
{
    PauseEvent->SetEvent();
    RunSearch();
    Terminate();
    Synchronize(&TMyThread::SyncFinished);
    Synchronize(&TMyThread::SyncFocusGrid);
}

int32 TMyThread::RunSearch()
{
    const TStringList folders = NonEmpty(Paths);
    TMasks includeMasks, excludeMasks;
    // A malformed mask ends the search before any walk, once reported.
    if (!CompileMasks(NonEmpty(IncludeMasks), includeMasks) || !CompileMasks(NonEmpty(ExcludeMasks), excludeMasks))
        return -1;
    for (int32 i = 0; i < folders.Count(); ++i) {
        if (Terminated())
            return -1;
        SearchFolder(folders[i], includeMasks, excludeMasks, TextToFind, IncludeSubFolders, CaseSensitive,
                     NumberOfLines);
        if (Terminated())
            return -1;
    }
    return 0;
}

bool TMyThread::CompileMasks(const TStrings &texts, TMasks &masks)
{
    for (int32 i = 0; i < texts.Count(); ++i) {
        try {
            masks.emplace_back(texts[i], CaseSensitive);
        } catch (const EMaskException &) {
            CurrentText = texts[i];
            Synchronize(&TMyThread::SyncMaskError);
            return false;
        }
    }
    return true;
}

int32 TMyThread::SearchFolder(const String &folder, const TMasks &includeMasks, const TMasks &excludeMasks,
                              const String &textToFind, bool includeSubFolders, bool caseSensitive,
                              int32 numberOfLines)
{
    int32 result = 0;
    TSearchRec entry;
    // A folder that cannot be listed gives no entry.
    for (int32 found = FindFirst(folder + PathDelim + "*.*", faAnyFile, entry, TFindDetails::OnDemand); found == 0;
         found = FindNext(entry)) {
        if (!Checkpoint(*PauseEvent)) {
            result = -1;
            break;
        }
        if (entry.Name == "." || entry.Name == "..")
            continue;
        // Only real folders carry faDirectory (a link to a folder does not,
        // so no walk loops), and only openable files carry faArchive; FIFOs,
        // sockets, devices and broken links only show their names.
        if ((entry.Attr & faDirectory) && includeSubFolders) {
            ShowCurrentText(entry.Name);
            SearchFolder(JoinPath(folder, entry.Name), includeMasks, excludeMasks, textToFind,
                         includeSubFolders, caseSensitive, numberOfLines);
        } else if (entry.Attr & faArchive) {
            ExamineFile(folder, entry, includeMasks, excludeMasks, textToFind, caseSensitive, numberOfLines);
        } else {
            ShowCurrentText(entry.Name);
        }
    }
    FindClose(entry);
    return result;
}

void TMyThread::ExamineFile(const String &folder, TSearchRec &entry, const TMasks &includeMasks,
                            const TMasks &excludeMasks, const String &textToFind, bool caseSensitive,
                            int32 numberOfLines)
{
    const String path = JoinPath(folder, entry.Name);
    const bool masksMatch = AnyMatches(includeMasks, entry.Name) && !AnyMatches(excludeMasks, entry.Name);
    // Size and times are those the file has as it is listed, before its name
    // is shown, and are looked up only when the filters or the row need them
    // (with a text, only once the file has matched); a file gone since it was
    // listed is passed over like one that cannot be read.
    const bool filtersOn = AnyFilterOn(Filters);
    const bool gone = masksMatch && (textToFind.isEmpty() || filtersOn) && FindEntryDetails(entry) != 0;
    ShowCurrentText(path);
    if (!masksMatch || gone || (filtersOn && !MatchesFilters(entry, Filters)))
        return;
    auto lines = std::make_unique<TKxStringIntList>();
    if (!textToFind.isEmpty()) {
        WaitForPosted(); // the file is opened once its name is shown
        // A file that cannot be read (gone since it was listed, no
        // permission, an I/O error) is passed over like one without a match.
        if (FindLinesInListedFile(FindFolderHandle(entry), entry.Name, textToFind, caseSensitive, numberOfLines,
                                  *lines) != 0
            || lines->IsEmpty())
            return;
        if (FindEntryDetails(entry) != 0)
            return;
    }
    PostFile(path, entry, std::move(lines));
}

void TMyThread::PostFile(const String &path, const TSearchRec &entry, std::unique_ptr<TKxStringIntList> lines)
{
    // The row's calls travel as one: the row count, the cells in their
    // order, then the record. A row whose call is dropped (the search was
    // stopped) is freed with it.
    auto row = std::make_unique<TPostedRow>(TPostedRow{
        {{0, entry.Name},
         {1, SizeText(entry.Size)},
         {4, TimeText(entry.TimeStamp)},
         {3, TimeText(entry.LastAccessTime)},
         {2, TimeText(entry.CreationTime)},
         {5, path}},
        std::make_unique<TFileHit>(entry.Name, path, std::move(lines))});
    Post([this, row = std::move(row)] {
        CellRow = pStringGrid->GetRowCount();
        for (auto &[column, text] : row->Cells)
            SyncGridCell(column, std::move(text));
        if (pStringGrid->SetRowData(CellRow, row->Hit.get()) == 0)
            row->Hit.release(); // the window owns it now
    });
}

void TMyThread::ShowCurrentText(const String &text)
{
    // The text moves into the label, and the call keeps the text it replaces,
    // so that the walk, which made it, also frees it: the two threads then
    // neither share a string's count nor contend for the allocator.
    Post([this, text = String(text)]() mutable { text = SyncCurrentText(std::move(text)); });
}

String TMyThread::SyncCurrentText(String text)
{
    String shown = pLabelCurrent->Text();
    pLabelCurrent->SetText(std::move(text));
    return shown;
}

void TMyThread::SyncGridCell(int32 column, String text) { pStringGrid->SetCell(column, CellRow, std::move(text)); }

void TMyThread::SyncFinished()
{
    pLayoutSearch->SetEnabled(true);
    pLayoutOptions->SetEnabled(true);
    pBtnSearch->SetEnabled(true);
    pBtnPause->SetEnabled(false);
    pBtnStop->SetEnabled(false);
    pBtnClear->SetEnabled(true);
    pBtnContinue->SetEnabled(false);
    pAniIndicator->SetEnabled(false);
    pAniIndicator->SetVisible(false);
    pLabelCurrent->SetText("Finished");
}

void TMyThread::SyncMemoLine() { pMemoInfo->Lines()->Add(CurrentText); }

void TMyThread::SyncFocusGrid()
{
    pStringGrid->SetFocus();
    if (pStringGrid->GetRowCount() > 0) {
        pStringGrid->SetRow(0);
        pStringGrid->SetColumnIndex(0);
    }
}

void TMyThread::SyncMaskError()
{
    const std::unique_ptr<TMessageDialogHelper> dialogs = NewMessageDialogHelper();
    dialogs->ShowOkMessage("Error", "Invalid file mask: " + CurrentText);
    dialogs->Release();
}
