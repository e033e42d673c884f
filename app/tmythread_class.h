#pragma once
// The background search: walks the folders of a request, tests every file
// against the masks, the date and size filters and the text, and posts each
// file found as one row of the results grid with a TFileHit as its data.
// The thread drives three pieces: a walker that lists each folder ahead,
// readers that examine the files ahead on the other cores, and the hand-out,
// which this thread runs and which gives the window every entry's label and
// row strictly in walk order. It touches the window's controls only inside
// calls it hands to the UI thread. Those are posted, and every entry is a
// checkpoint, so what is shown, and when the search pauses and stops, is as if
// one thread had walked, read and waited for every call.
#include <memory>
#include <vector>

#include "app/searchentries.h"
#include "app/searchhandout.h"
#include "app/tsearchfilters.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/masks.h"
#include "platform/rtl/threads.h"
#include "utility/tkxstringintlist.h"

class TbwAniIndicator;
class TbwButton;
class TbwLabel;
class TbwLayout;
class TbwMemo;
class TbwStringGrid;
class TSearchReaders;

// The result record of one grid row; it owns its line list.
class TFileHit {
public:
    // Takes over the list.
    TFileHit(const String &fileName, const String &path, std::unique_ptr<TKxStringIntList> lines);

    // Empties the names and the list; the list object stays. Returns 0.
    int32 Clear();

    String FileName;
    String Path; // folder + "/" + name
    // The matching lines as (text, 1-based line number), in file order.
    std::unique_ptr<TKxStringIntList> Lines;
};

class TMyThread : public TThread, private TSearchHandOut::TWindow {
public:
    // The request is copied; the controls are used only in calls carried out
    // on the UI thread.
    // The owner frees the thread only once it has ended (or was never started).
    TMyThread(bool CreateSuspended, const TStrings &Paths, const TStrings &IncludeMasks,
              const TStrings &ExcludeMasks, const String &TextToFind, TbwLabel *pLabelCurrent,
              TbwStringGrid *pStringGrid, bool IncludeSubFolders, bool CaseSensitive, TbwLayout *pLayoutSearch,
              TbwLayout *pLayoutOptions, TbwButton *pBtnSearch, TbwButton *pBtnPause, TbwButton *pBtnStop,
              TbwButton *pBtnClear, TbwButton *pBtnContinue, TbwAniIndicator *pAniIndicator, TbwMemo *pMemoInfo,
              int32 NumberOfLines, const TSearchFilters &Filters);
    ~TMyThread() override;

    // UI thread; each returns at once. Pause holds the walk before its next
    // entry, Continue releases it, Stop ends it (waking a paused walk).
    void PauseSearch();
    void ContinueSearch();
    void StopSearch();

    // 0 when every folder was walked, -1 when the search ended early.
    int32 RunSearch();

protected:
    void Execute() override;
    void TerminatedSet() override;

private:
    using TMasks = std::vector<TMask>;

    // Walks one folder on the walker's thread and hands out its entries as
    // the readers examine them: 0 when the folder's entries are exhausted,
    // -1 on termination.
    int32 SearchFolder(const String &folder, const TMasks &includeMasks, const TMasks &excludeMasks,
                       bool includeSubFolders, const TSearchReaders &readers);
    // Checks every mask once; on the first malformed one it reports it and
    // answers false.
    bool CompileMasks(const TStrings &texts, TMasks &masks);

    // The hand-out's calls.
    bool PassCheckpoint() override;
    void ShowCurrentText(String text) override;
    void ShowRow(std::unique_ptr<TFileRow> row) override;

    // Carried out on the UI thread. SyncCurrentText answers the text shown
    // before.
    String SyncCurrentText(String text);
    void SyncGridCell(int32 column, String text);
    void SyncFinished();
    void SyncMemoLine();
    void SyncFocusGrid();
    void SyncMaskError();

    TStringList Paths;
    TStringList IncludeMasks;
    TStringList ExcludeMasks;
    String TextToFind;
    TbwLabel *pLabelCurrent;
    TbwStringGrid *pStringGrid;
    bool IncludeSubFolders;
    bool CaseSensitive;
    TbwLayout *pLayoutSearch;
    TbwLayout *pLayoutOptions;
    TbwButton *pBtnSearch;
    TbwButton *pBtnPause;
    TbwButton *pBtnStop;
    TbwButton *pBtnClear;
    TbwButton *pBtnContinue;
    TbwAniIndicator *pAniIndicator;
    TbwMemo *pMemoInfo;
    int32 NumberOfLines;
    TSearchFilters Filters;
    std::unique_ptr<TEvent> PauseEvent;
    String CurrentText; // the mask reported by SyncMaskError
    int32 CellRow;      // the row being posted; UI thread only
    TSearchEntries Entries;
    std::size_t MaxOpenFolders = 0;
    std::size_t Listers = 0;
};
