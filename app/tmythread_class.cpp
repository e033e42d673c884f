#include "app/tmythread_class.h"

#include <exception>
#include <pthread.h>
#include <optional>
#include <thread>
#include <utility>

#include "app/searchreaders.h"
#include "app/searchwalker.h"
#include "app/tappinfo.h"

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
// Listing is cheaper than reading, and listers that run too close behind
// the walk only list what it lists itself: a few keep it ahead.
constexpr std::size_t MaxListers = 2;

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
      NumberOfLines(NumberOfLines), Filters(Filters), PauseEvent(std::make_unique<TEvent>(true)), CellRow(0),
      Entries(TSearchEntries::TLimits())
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

// The pause event starts set, so that a pause made before the thread runs
// holds too.
void TMyThread::Execute()
{
    pthread_setname_np(pthread_self(), "search");
    RunSearch();
    Terminate();
    Synchronize(&TMyThread::SyncFinished);
    Synchronize(&TMyThread::SyncFocusGrid);
}

void TMyThread::TerminatedSet() { Entries.Stop(); }

int32 TMyThread::RunSearch()
{
    const TStringList folders = NonEmpty(Paths);
    TMasks includeMasks, excludeMasks;
    // A malformed mask ends the search before any walk, once reported.
    if (!CompileMasks(NonEmpty(IncludeMasks), includeMasks) || !CompileMasks(NonEmpty(ExcludeMasks), excludeMasks))
        return -1;
    // The text is worked out once for every file.
    std::optional<TTextPattern> pattern;
    if (!TextToFind.isEmpty())
        pattern.emplace(TextToFind, CaseSensitive);
    const std::size_t readerCount = TSearchReaders::DefaultCount(pattern.has_value());
    MaxOpenFolders = TSearchWalker::OpenFolderLimit(readerCount);
    Listers = std::min(readerCount, MaxListers);
    const TSearchReaders readers(Entries, {pattern ? &*pattern : nullptr, NumberOfLines, Filters}, readerCount);
    // The readers end once no entry follows, or at once when the search ends early.
    struct TEndOfEntries {
        TSearchEntries &Entries;
        ~TEndOfEntries() { std::uncaught_exceptions() ? Entries.Stop() : Entries.Close(); }
    } endOfEntries{Entries};
    for (int32 i = 0; i < folders.Count(); ++i) {
        if (Terminated())
            return -1;
        SearchFolder(folders[i], includeMasks, excludeMasks, IncludeSubFolders, readers);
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
                              bool includeSubFolders, const TSearchReaders &readers)
{
    TSearchWalker walker(Entries, includeMasks, excludeMasks, includeSubFolders, MaxOpenFolders, Listers);
    std::thread walk([&walker, &folder] {
        pthread_setname_np(pthread_self(), "search walker");
        walker.Walk(folder);
    });
    // A hand-out that ends early, by a stop or an error, ends the walk too.
    struct TJoin {
        TSearchEntries &Entries;
        std::thread &Walk;
        bool Complete = false;
        ~TJoin()
        {
            if (!Complete)
                Entries.Stop();
            Walk.join();
        }
    } join{Entries, walk};
    const int32 result = TSearchHandOut(Entries, readers, *this).HandOutFolder();
    join.Complete = result == 0;
    return result;
}

bool TMyThread::PassCheckpoint() { return Checkpoint(*PauseEvent); }

void TMyThread::ShowCurrentText(String text)
{
    // The text moves into the label, and the call keeps the text it replaces,
    // so that this thread, not the window's, frees it.
    Post([this, text = std::move(text)]() mutable { text = SyncCurrentText(std::move(text)); });
}

void TMyThread::ShowRow(std::unique_ptr<TFileRow> row)
{
    // The row's calls travel as one: the row count, the cells in their
    // order, then the record. A row whose call is dropped (the search was
    // stopped) is freed with it.
    Post([this, row = std::move(row)] {
        CellRow = pStringGrid->GetRowCount();
        for (TFileRow::TCell &cell : row->Cells)
            SyncGridCell(cell.Column, std::move(cell.Text));
        if (pStringGrid->SetRowData(CellRow, row->Hit.get()) == 0)
            row->Hit.release(); // the window owns it now
    });
}

String TMyThread::SyncCurrentText(String text) { return pLabelCurrent->ExchangeText(std::move(text)); }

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
    dialogs->ShowOkMessage(AppInfo->GetProductName(), "Invalid file mask: " + CurrentText);
    dialogs->Release();
}
