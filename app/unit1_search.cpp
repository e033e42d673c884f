// The main window's search control: start, pause, continue, stop and clear,
// the button-state table they apply, and the two folder buttons.
#include <iterator>
#include <memory>
#include <optional>

#include "app/Unit1.h"
#include "app/tmythread_class.h"
#include "platform/rtl/fileutils.h"
#include "utility/platformwrappers.h"
#include "utility/stringhelpers.h"

namespace {
// Enabled and Visible of one control; an empty value leaves it as it is.
struct TControlState {
    std::optional<bool> Enabled;
    std::optional<bool> Visible;
};

// Keep changes nothing. E and D touch only Enabled, so what an earlier row did to Visible stays in
// force; EV, DV and DH set both.
constexpr TControlState Keep{};
constexpr TControlState E{true, {}};
constexpr TControlState D{false, {}};
constexpr TControlState EV{true, true};
constexpr TControlState DV{false, true};
constexpr TControlState DH{false, false};

// pBtnContinue is either out of sight (back at its own place when it stood
// in for pBtnPause) or standing in for pBtnPause.
enum class TContinueButton { Hidden, InPlaceOfPause };

struct TButtonRow {
    TControlState Layouts, Search, Pause, Stop, Clear;
    TContinueButton Continue;
    TControlState AniIndicator;
};

// By TButtonState; the finished row is the thread's own (TMyThread::SyncFinished).
const TButtonRow ButtonRows[] = {
    /* bsStart */ {Keep, E, D, D, D, TContinueButton::Hidden, DH},
    /* bsSearching */ {D, D, E, E, D, TContinueButton::Hidden, EV},
    /* bsPaused */ {D, D, DH, E, E, TContinueButton::InPlaceOfPause, DH},
    /* bsContinued */ {D, D, EV, E, D, TContinueButton::Hidden, EV},
    /* bsStopped */ {E, E, DV, D, E, TContinueButton::Hidden, DH},
    /* bsCleared */ {Keep, E, DV, D, D, TContinueButton::Hidden, DH},
};
// SetButtonState indexes the table by the enum's value, so the rows must stand in the enum's
// order; this check catches a missing or extra row but not two swapped ones.
static_assert(std::size(ButtonRows) == bsCleared + 1);

void Apply(TControl &control, const TControlState &state)
{
    if (state.Enabled)
        control.SetEnabled(*state.Enabled);
    if (state.Visible)
        control.SetVisible(*state.Visible);
}

TStringList Values(const TbwComboEditSeparatedBy &combo)
{
    TStringList values;
    for (int32 i = 0; i < combo.GetValueCount(); ++i)
        values.Add(combo.GetValue(i));
    return values;
}

void AddTextToHistory(TbwComboEditSeparatedBy &combo)
{
    const String text = combo.Text();
    if (!text.isEmpty())
        combo.AddToHistory(text);
}

void AddMaskToHistory(TbwComboEditFileMasks &combo)
{
    if (IsValidFileMask(combo.Text()))
        AddTextToHistory(combo);
}
} // namespace

void TForm1::SetButtonState(TButtonState state)
{
    const TButtonRow &row = ButtonRows[state];
    Apply(*pLayoutSearch, row.Layouts);
    Apply(*pLayoutOptions, row.Layouts);
    Apply(*pBtnSearch, row.Search);
    Apply(*pBtnPause, row.Pause);
    Apply(*pBtnStop, row.Stop);
    Apply(*pBtnClear, row.Clear);
    if (row.Continue == TContinueButton::InPlaceOfPause)
        PutContinueInPlaceOfPause();
    else
        HideContinueButton();
    Apply(*pAniIndicator, row.AniIndicator);
}

void TForm1::PutContinueInPlaceOfPause()
{
    // The button's own place is saved before it moves, cut to whole units, for HideContinueButton
    // to put back. This must run only while the button stands at its own place, or Pause's place
    // would be saved instead.
    ContinueButtonX = int32(pBtnContinue->Position()->X());
    ContinueButtonY = int32(pBtnContinue->Position()->Y());
    pBtnContinue->Position()->SetX(pBtnPause->Position()->X());
    pBtnContinue->Position()->SetY(pBtnPause->Position()->Y());
    pBtnContinue->SetVisible(true);
    pBtnContinue->SetEnabled(true);
}

void TForm1::HideContinueButton()
{
    // Only a visible Continue button stands in Pause's place.
    const bool standsInForPause = pBtnContinue->Visible();
    pBtnContinue->SetEnabled(false);
    pBtnContinue->SetVisible(false);
    // Visible had to be read before it was cleared; reading it here would give false, and the
    // button would stay at Pause's place.
    if (standsInForPause) {
        pBtnContinue->Position()->SetX(Single(ContinueButtonX));
        pBtnContinue->Position()->SetY(Single(ContinueButtonY));
    }
}

void TForm1::FillSearchFilters()
{
    // The arguments are matched by position and neighbours often share a type, so a swapped pair
    // could compile unnoticed. Sizes become whole numbers: 2.7 is passed as 2, and 3,000,000,000
    // as 2,147,483,647.
    SearchFilters = TSearchFilters(
        pCheckBoxCreationTime->IsChecked(), pCheckBoxCreationTimeFrom->IsChecked(), pCreationTimeFromDate->Date(),
        pCreationTimeFromTime->Time(), pCheckBoxCreationTimeTo->IsChecked(), pCreationTimeToDate->Date(),
        pCreationTimeToTime->Time(), pCheckBoxLastAccessTime->IsChecked(), pCheckBoxLastAccessTimeFrom->IsChecked(),
        pLastAccessTimeFromDate->Date(), pLastAccessTimeFromTime->Time(), pCheckBoxLastAccessTimeTo->IsChecked(),
        pLastAccessTimeToDate->Date(), pLastAccessTimeToTime->Time(), pCheckBoxTimeStamp->IsChecked(),
        pCheckBoxTimeStampFrom->IsChecked(), pTimeStampFromDate->Date(), pTimeStampFromTime->Time(),
        pCheckBoxTimeStampTo->IsChecked(), pTimeStampToDate->Date(), pTimeStampToTime->Time(),
        pCheckBoxMinimunFileSize->IsChecked(), SizeNumberToInt32(pNumberMinimunFileSize->Value()),
        pComboBoxMinimunFileSize->ItemIndex(), pCheckBoxMaximunFileSize->IsChecked(),
        SizeNumberToInt32(pNumberMaximunFileSize->Value()), pComboBoxMaximunFileSize->ItemIndex());
}

void TForm1::actionSearchExecute(TObject *Sender)
{
    AddTextToHistory(*pPaths);
    AddMaskToHistory(*pIncludeFiles);
    AddMaskToHistory(*pExcludeFiles);
    AddTextToHistory(*pToSearch);
    // Clearing ends any earlier thread before a new one is made. It must come before bsSearching,
    // whose row only enables Pause and relies on the bsCleared row having made it visible again
    // after a pause.
    actionClearExecute(Sender);
    SetButtonState(bsSearching);

    FillSearchFilters();
    auto thread = std::make_unique<TMyThread>(
        true, Values(*pPaths), Values(*pIncludeFiles), Values(*pExcludeFiles), pToSearch->Text(), pLabelCurrent,
        pStringGrid, chkIncludeSubFolders->IsChecked(), chkCaseSensitiveSearch->IsChecked(), pLayoutSearch,
        pLayoutOptions, pBtnSearch, pBtnPause, pBtnStop, pBtnClear, pBtnContinue, pAniIndicator, pMemoInfo,
        SizeNumberToInt32(pNumberOfLinesToShow->Value()), SearchFilters);
    // The form owns the thread: EndSearchThread waits for it and deletes it, so it must not free
    // itself when it ends.
    thread->SetFreeOnTerminate(false);
    thread->Start();
    // Ownership passes to SearchThread only after Start; if Start throws, the unique_ptr frees the
    // thread and SearchThread stays null.
    SearchThread = thread.release();
}

void TForm1::pBtnPauseClick(TObject *)
{
    // SearchThread is null before the first search and after a clear, but a finished or stopped
    // thread stays in it until the next clear or exit.
    if (!SearchThread)
        return;
    SearchThread->PauseSearch();
    SetButtonState(bsPaused);
    SelectFirstResultRow();
}

void TForm1::actionContinueExecute(TObject *)
{
    if (!SearchThread)
        return;
    SearchThread->ContinueSearch();
    SetButtonState(bsContinued);
}

void TForm1::actionStopExecute(TObject *)
{
    if (!SearchThread)
        return;
    SearchThread->StopSearch();
    SetButtonState(bsStopped);
    SelectFirstResultRow();
}

void TForm1::actionClearExecute(TObject *)
{
    // The thread was given the grid and the memo, so it must be gone before the hits are freed and
    // the texts emptied. The buttons are set afterwards, because the ending thread may still
    // change them through its last synchronous calls.
    EndSearchThread();
    pLabelCurrent->SetText("");
    FreeResults();
    pMemoInfo->Lines()->Clear();
    SetButtonState(bsCleared);
    pToSearch->SetFocus();
}

void TForm1::EndSearchThread()
{
    if (!SearchThread)
        return;
    if (!SearchThread->Finished()) {
        // A paused thread has to be set going again before it can act on Terminate; otherwise
        // WaitFor would wait without end.
        SearchThread->ContinueSearch();
        SearchThread->Terminate();
    }
    // Serves the thread's last synchronous calls while it ends.
    SearchThread->WaitFor();
    // The object may be deleted only once WaitFor has returned. The null pointer makes a second
    // call, or a later Pause, Continue or Stop, do nothing.
    delete SearchThread;
    SearchThread = nullptr;
}

void TForm1::FreeResults()
{
    pStringGrid->ClearGrid();
    for (int32 row = 0; row < pStringGrid->GetRowCount(); ++row) {
        if (auto *hit = static_cast<TFileHit *>(pStringGrid->GetRowData(row))) {
            hit->Clear();
            delete hit;
        }
    }
    // The rows go last, because the loop above needs them to reach the hits; rows without a hit
    // are skipped there.
    pStringGrid->SetRowCount(0);
}

void TForm1::actionAddFolderExecute(TObject *)
{
    // The text starts empty, and the paths change only when SelectFolder returns 0 and has filled
    // it in.
    String folder;
    if (SelectFolder("Select a folder", GetCurrentDir(), folder) == 0 && !folder.isEmpty())
        pPaths->AddPath(folder);
}

void TForm1::actionSetFolderExecute(TObject *)
{
    String folder;
    if (SelectFolder("Select a folder", GetCurrentDir(), folder) == 0 && !folder.isEmpty())
        pPaths->SetPaths(folder);
}
