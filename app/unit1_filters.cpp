// The main window's filter panels: controls enabled by their check boxes,
// the panels shown or hidden from the View menu with the search panel laid
// out around them, and the current-entry line following the window's width.
#include "app/Unit1.h"

namespace {
// The state follows the box's check mark alone, not whether the box itself is enabled, and the
// values in the two controls stay as they were.
void FollowBox(const TCheckBox &box, TControl &first, TControl &second)
{
    first.SetEnabled(box.IsChecked());
    second.SetEnabled(box.IsChecked());
}
} // namespace

// FormCreate also calls the five section handlers, with the form as sender, so none of them may
// rely on the sender being a check box.
void TForm1::pCheckBoxCreationTimeChange(TObject *)
{
    FollowBox(*pCheckBoxCreationTime, *pCheckBoxCreationTimeFrom, *pCheckBoxCreationTimeTo);
}

void TForm1::pCheckBoxLastAccessTimeChange(TObject *)
{
    FollowBox(*pCheckBoxLastAccessTime, *pCheckBoxLastAccessTimeFrom, *pCheckBoxLastAccessTimeTo);
}

void TForm1::pCheckBoxTimeStampChange(TObject *)
{
    FollowBox(*pCheckBoxTimeStamp, *pCheckBoxTimeStampFrom, *pCheckBoxTimeStampTo);
}

void TForm1::pCheckBoxMinimunFileSizeChange(TObject *)
{
    FollowBox(*pCheckBoxMinimunFileSize, *pNumberMinimunFileSize, *pComboBoxMinimunFileSize);
}

void TForm1::pCheckBoxMaximunFileSizeChange(TObject *)
{
    FollowBox(*pCheckBoxMaximunFileSize, *pNumberMaximunFileSize, *pComboBoxMaximunFileSize);
}

void TForm1::pCheckBoxCreationTimeFromChange(TObject *)
{
    FollowBox(*pCheckBoxCreationTimeFrom, *pCreationTimeFromDate, *pCreationTimeFromTime);
}

void TForm1::pCheckBoxCreationTimeToChange(TObject *)
{
    FollowBox(*pCheckBoxCreationTimeTo, *pCreationTimeToDate, *pCreationTimeToTime);
}

void TForm1::pCheckBoxLastAccessTimeFromChange(TObject *)
{
    FollowBox(*pCheckBoxLastAccessTimeFrom, *pLastAccessTimeFromDate, *pLastAccessTimeFromTime);
}

void TForm1::pCheckBoxLastAccessTimeToChange(TObject *)
{
    FollowBox(*pCheckBoxLastAccessTimeTo, *pLastAccessTimeToDate, *pLastAccessTimeToTime);
}

void TForm1::pCheckBoxTimeStampFromChange(TObject *)
{
    FollowBox(*pCheckBoxTimeStampFrom, *pTimeStampFromDate, *pTimeStampFromTime);
}

void TForm1::pCheckBoxTimeStampToChange(TObject *)
{
    FollowBox(*pCheckBoxTimeStampTo, *pTimeStampToDate, *pTimeStampToTime);
}

// Every value follows from the current heights and positions alone, so
// toggling the view back and forth never drifts.
void TForm1::actionViewDateAndFileSizeFiltersExecute(TObject *)
{
    // The check mark is the wanted state, already set by the menu click or by ReadOptions. Each
    // line builds on the one before: with pLayoutOptions at 10 and 200 high, gbOptions becomes 212
    // high; with gbOptions at 5, the current line moves to 219.
    if (MenuItemViewDateAndFileSizeFilters->IsChecked()) {
        gbOptions->SetHeight(pLayoutOptions->Position()->Y() + pLayoutOptions->Height() + 2);
        pLayoutCurrent->Position()->SetY(gbOptions->Position()->Y() + gbOptions->Height() + 2);
        pPanelSearch->SetHeight(pLayoutCurrent->Position()->Y() + pLayoutCurrent->Height() + 2);
        // The buttons are measured upward from the current line: with that line at 219 and buttons
        // 30 high, they go to 219 - 4 - 30 = 185.
        pLayoutButtons->Position()->SetY(pLayoutCurrent->Position()->Y() - 4 - pLayoutButtons->Height());
        pLayoutOptionsDateFilters->SetVisible(true);
        pLayoutOptionsFileSizeFilters->SetVisible(true);
        return;
    }
    pLayoutOptionsDateFilters->SetVisible(false);
    pLayoutOptionsFileSizeFilters->SetVisible(false);
    gbOptions->SetHeight(gbSearch->Height());
    pLayoutButtons->Position()->SetY(gbSearch->Position()->Y() + gbSearch->Height() + 2);
    pLayoutCurrent->Position()->SetY(pLayoutButtons->Position()->Y() + pLayoutButtons->Height() + 2);
    pPanelSearch->SetHeight(pLayoutCurrent->Position()->Y() + pLayoutCurrent->Height() + 2);
    // No hidden filter stays in force.
    for (TCheckBox *section : {pCheckBoxCreationTime, pCheckBoxLastAccessTime, pCheckBoxTimeStamp,
                               pCheckBoxMinimunFileSize, pCheckBoxMaximunFileSize})
        section->SetIsChecked(false);
}

void TForm1::MenuItemViewDateAndFileSizeFiltersClick(TObject *)
{
    // The mark is flipped before the action runs, because the action reads it to choose between
    // showing and hiding.
    MenuItemViewDateAndFileSizeFilters->SetIsChecked(!MenuItemViewDateAndFileSizeFilters->IsChecked());
    actionViewDateAndFileSizeFilters->Execute();
}

void TForm1::FormResize(TObject *)
{
    pLayoutCurrent->SetWidth(Single(Width() - 20));
}

void TForm1::pLayoutCurrentResize(TObject *)
{
    // The indicator is placed first, since the rectangle's width is measured up to it: in a layout
    // 780 wide, an indicator 24 wide goes to 752, and a rectangle at 60 becomes 752 - 60 - 6 = 686
    // wide.
    pAniIndicator->Position()->SetX(pLayoutCurrent->Width() - pAniIndicator->Width() - 4);
    pRectangleCurrent->SetWidth(pAniIndicator->Position()->X() - pRectangleCurrent->Position()->X() - 6);
}
