#pragma once
// The background search: walks the folders of a request, tests every file
// against the masks, the date and size filters and the text, and posts each
// file found as one row of the results grid with a TFileHit as its data.
// The thread touches the window's controls only inside calls it hands to the
// UI thread. The label and row calls are posted, so the walk need not wait
// for each; it waits for them before it opens a file to read it, and every
// entry is a checkpoint, so what is shown, and when the walk pauses and
// stops, is as if it had waited for every call.
#include <memory>
#include <vector>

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

class TMyThread : public TThread {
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

private:
    using TMasks = std::vector<TMask>;

    // 0 when the folder's entries are exhausted, -1 on termination.
    int32 SearchFolder(const String &folder, const TMasks &includeMasks, const TMasks &excludeMasks,
                       const String &textToFind, bool includeSubFolders, bool caseSensitive, int32 numberOfLines);
    void ExamineFile(const String &folder, TSearchRec &entry, const TMasks &includeMasks,
                     const TMasks &excludeMasks, const String &textToFind, bool caseSensitive,
                     int32 numberOfLines);
    void PostFile(const String &path, const TSearchRec &entry, std::unique_ptr<TKxStringIntList> lines);
    // Checks every mask once; on the first malformed one it reports it and
    // answers false.
    bool CompileMasks(const TStrings &texts, TMasks &masks);

    void ShowCurrentText(const String &text);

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
};
