// The main window's class: its published fields and handlers, and its life.
#include "app/Unit1.h"

#include "app/tmythread_class.h"
#include "platform/rtl/process.h"

// Ties the TForm1 class to its form resource by name and sets the order in which a window is built
// and torn down. The registration hands a publisher pairs of a text name and a member pointer, for
// controls and for event handlers. The constructor then calls ReadFormResource, which relies on
// those pairs to connect what the resource names with the members declared in the header. The
// destructor ends the search before it frees the results. Two globals stand beside the class: the
// main window's pointer and the replaceable routine that ends the process.
void (*EndMainFormProcess)(int exitCode) = ExitProcessNow;

// Starts null, and the constructor does not set it: whoever makes the window stores it here.
// Making a second TForm1 therefore does not change what this points to.
TForm1 *Form1 = nullptr;

// The compiler checks the member pointer but not the text beside it, so a misspelled name still
// builds. A new control needs its declaration in the header and a line here; a renamed one needs
// the header, both halves of its line and the form resource to change together. Private methods,
// and state such as SearchFilters and SearchThread, are left out because they are not part of the
// resource.
FMX_REGISTER_CLASS(TForm1, TForm, [](TPublisher<TForm1> &p) {
    p.Field("pStatusBar", &TForm1::pStatusBar);
    p.Field("pPanelMainTop", &TForm1::pPanelMainTop);
    p.Field("pPanelSearch", &TForm1::pPanelSearch);
    p.Field("pSplitterSearch", &TForm1::pSplitterSearch);
    p.Field("pPanelGrid", &TForm1::pPanelGrid);
    p.Field("pSplitterInfo", &TForm1::pSplitterInfo);
    p.Field("pPanelMainBottom", &TForm1::pPanelMainBottom);
    p.Field("gbSearch", &TForm1::gbSearch);
    p.Field("pLayoutSearch", &TForm1::pLayoutSearch);
    p.Field("pLabelPaths", &TForm1::pLabelPaths);
    p.Field("pPaths", &TForm1::pPaths);
    p.Field("pLabelIncludeFiles", &TForm1::pLabelIncludeFiles);
    p.Field("pIncludeFiles", &TForm1::pIncludeFiles);
    p.Field("pLabelExcludeFiles", &TForm1::pLabelExcludeFiles);
    p.Field("pExcludeFiles", &TForm1::pExcludeFiles);
    p.Field("pLabelToSearch", &TForm1::pLabelToSearch);
    p.Field("pToSearch", &TForm1::pToSearch);
    p.Field("pBtnSetFolder", &TForm1::pBtnSetFolder);
    p.Field("pBtnAddFolder", &TForm1::pBtnAddFolder);
    p.Field("gbOptions", &TForm1::gbOptions);
    p.Field("pLayoutOptions", &TForm1::pLayoutOptions);
    p.Field("chkIncludeSubFolders", &TForm1::chkIncludeSubFolders);
    p.Field("chkCaseSensitiveSearch", &TForm1::chkCaseSensitiveSearch);
    p.Field("pLabelNumberOfLinesFoundedToShow", &TForm1::pLabelNumberOfLinesFoundedToShow);
    p.Field("pNumberOfLinesToShow", &TForm1::pNumberOfLinesToShow);
    p.Field("pLayoutOptionsDateFilters", &TForm1::pLayoutOptionsDateFilters);
    p.Field("pLayoutOptionsFileSizeFilters", &TForm1::pLayoutOptionsFileSizeFilters);
    // The three date rows share one shape: a layout, a check box for the whole row, then a From
    // and a To part, each with its own check box, date and time. The digits in the layouts' names
    // do not follow the rows' order: bwLayout5 holds creation, bwLayout1 last access, bwLayout8
    // last modification.
    p.Field("bwLayout5", &TForm1::bwLayout5);
    p.Field("pCheckBoxCreationTime", &TForm1::pCheckBoxCreationTime);
    p.Field("pCheckBoxCreationTimeFrom", &TForm1::pCheckBoxCreationTimeFrom);
    p.Field("pCreationTimeFromDate", &TForm1::pCreationTimeFromDate);
    p.Field("pCreationTimeFromTime", &TForm1::pCreationTimeFromTime);
    p.Field("pCheckBoxCreationTimeTo", &TForm1::pCheckBoxCreationTimeTo);
    p.Field("pCreationTimeToDate", &TForm1::pCreationTimeToDate);
    p.Field("pCreationTimeToTime", &TForm1::pCreationTimeToTime);
    p.Field("bwLayout1", &TForm1::bwLayout1);
    p.Field("pCheckBoxLastAccessTime", &TForm1::pCheckBoxLastAccessTime);
    p.Field("pCheckBoxLastAccessTimeFrom", &TForm1::pCheckBoxLastAccessTimeFrom);
    p.Field("pLastAccessTimeFromDate", &TForm1::pLastAccessTimeFromDate);
    p.Field("pLastAccessTimeFromTime", &TForm1::pLastAccessTimeFromTime);
    p.Field("pCheckBoxLastAccessTimeTo", &TForm1::pCheckBoxLastAccessTimeTo);
    p.Field("pLastAccessTimeToDate", &TForm1::pLastAccessTimeToDate);
    p.Field("pLastAccessTimeToTime", &TForm1::pLastAccessTimeToTime);
    p.Field("bwLayout8", &TForm1::bwLayout8);
    p.Field("pCheckBoxTimeStamp", &TForm1::pCheckBoxTimeStamp);
    p.Field("pCheckBoxTimeStampFrom", &TForm1::pCheckBoxTimeStampFrom);
    p.Field("pTimeStampFromDate", &TForm1::pTimeStampFromDate);
    p.Field("pTimeStampFromTime", &TForm1::pTimeStampFromTime);
    p.Field("pCheckBoxTimeStampTo", &TForm1::pCheckBoxTimeStampTo);
    p.Field("pTimeStampToDate", &TForm1::pTimeStampToDate);
    p.Field("pTimeStampToTime", &TForm1::pTimeStampToTime);
    // A size limit is spread over three controls: the check box, the number and the unit the
    // number is counted in. The number alone does not give the limit.
    p.Field("pCheckBoxMinimunFileSize", &TForm1::pCheckBoxMinimunFileSize);
    p.Field("pNumberMinimunFileSize", &TForm1::pNumberMinimunFileSize);
    p.Field("pComboBoxMinimunFileSize", &TForm1::pComboBoxMinimunFileSize);
    p.Field("pCheckBoxMaximunFileSize", &TForm1::pCheckBoxMaximunFileSize);
    p.Field("pNumberMaximunFileSize", &TForm1::pNumberMaximunFileSize);
    p.Field("pComboBoxMaximunFileSize", &TForm1::pComboBoxMaximunFileSize);
    p.Field("pLayoutButtons", &TForm1::pLayoutButtons);
    p.Field("pBtnSearch", &TForm1::pBtnSearch);
    // Pause and Continue are separate buttons that share one place in the row; ContinueButtonX and
    // ContinueButtonY keep the position for the second one.
    p.Field("pBtnPause", &TForm1::pBtnPause);
    p.Field("pBtnContinue", &TForm1::pBtnContinue);
    p.Field("pBtnStop", &TForm1::pBtnStop);
    p.Field("pBtnClear", &TForm1::pBtnClear);
    p.Field("pLayoutCurrent", &TForm1::pLayoutCurrent);
    // lblCurrent and pLabelCurrent are two different labels of the same type, so swapping their
    // member pointers would go unnoticed by the compiler.
    p.Field("lblCurrent", &TForm1::lblCurrent);
    p.Field("pRectangleCurrent", &TForm1::pRectangleCurrent);
    p.Field("pLabelCurrent", &TForm1::pLabelCurrent);
    p.Field("pAniIndicator", &TForm1::pAniIndicator);
    // The rows of this grid have TFileHit objects that FreeResults frees; emptying the grid by
    // another way would pass over that step.
    p.Field("pStringGrid", &TForm1::pStringGrid);
    p.Field("pMemoInfo", &TForm1::pMemoInfo);
    p.Field("pActionList", &TForm1::pActionList);
    p.Field("actionHelp", &TForm1::actionHelp);
    p.Field("actionAbout", &TForm1::actionAbout);
    p.Field("actionExit", &TForm1::actionExit);
    // Declared as plain TAction, unlike the TbwAction members just above. The member pointer
    // carries the declared type, so both kinds can be published through the same call.
    p.Field("actionProductHomePage", &TForm1::actionProductHomePage);
    p.Field("actionShowWhatHasBeenFoundInTheFile", &TForm1::actionShowWhatHasBeenFoundInTheFile);
    p.Field("actionViewDateAndFileSizeFilters", &TForm1::actionViewDateAndFileSizeFilters);
    p.Field("ActionListPopupMenu", &TForm1::ActionListPopupMenu);
    p.Field("actionOpenFile", &TForm1::actionOpenFile);
    p.Field("actionOpenFileFolder", &TForm1::actionOpenFileFolder);
    p.Field("actionCopyTheNamesOfTheSelectedFilesToClipboard", &TForm1::actionCopyTheNamesOfTheSelectedFilesToClipboard);
    p.Field("actionCopyThePathsOfTheSelectedFilesToTheClipboard", &TForm1::actionCopyThePathsOfTheSelectedFilesToTheClipboard);
    p.Field("pActionListButtons", &TForm1::pActionListButtons);
    p.Field("actionClear", &TForm1::actionClear);
    p.Field("actionStop", &TForm1::actionStop);
    p.Field("actionAddFolder", &TForm1::actionAddFolder);
    p.Field("actionSetFolder", &TForm1::actionSetFolder);
    p.Field("actionSearch", &TForm1::actionSearch);
    p.Field("actionContinue", &TForm1::actionContinue);
    p.Field("actionPause", &TForm1::actionPause);
    p.Field("pMainMenu", &TForm1::pMainMenu);
    p.Field("Settings1", &TForm1::Settings1);
    p.Field("Exit1", &TForm1::Exit1);
    p.Field("MenuItem2", &TForm1::MenuItem2);
    p.Field("MenuItemViewDateAndFileSizeFilters", &TForm1::MenuItemViewDateAndFileSizeFilters);
    p.Field("Help2", &TForm1::Help2);
    p.Field("Help1", &TForm1::Help1);
    p.Field("MenuItem1", &TForm1::MenuItem1);
    p.Field("N1", &TForm1::N1);
    p.Field("About2", &TForm1::About2);
    p.Field("PopupMenuStringGrid", &TForm1::PopupMenuStringGrid);
    p.Field("Openfile1", &TForm1::Openfile1);
    p.Field("Openfilefolder1", &TForm1::Openfilefolder1);
    p.Field("pPopupItemCopyTheNamesToClipboard", &TForm1::pPopupItemCopyTheNamesToClipboard);
    p.Field("pPopupItemCopyThePathFileNamesToClipboard", &TForm1::pPopupItemCopyThePathFileNamesToClipboard);
    p.Field("pImageList", &TForm1::pImageList);
    p.Field("pImageListButtons", &TForm1::pImageListButtons);
    p.Field("pImageListPopup", &TForm1::pImageListPopup);
    // A FireMonkey form resource names its event handlers as text, which is why methods are
    // published too. Their signatures differ by event: FormClose also takes a TCloseAction by
    // reference, and FormKeyDown takes the key the same way, so what they write there reaches the
    // caller.
    p.Method("FormCreate", &TForm1::FormCreate);
    p.Method("FormClose", &TForm1::FormClose);
    p.Method("actionExitExecute", &TForm1::actionExitExecute);
    p.Method("actionSettingsExecute", &TForm1::actionSettingsExecute);
    p.Method("chkIncludeSubFoldersClick", &TForm1::chkIncludeSubFoldersClick);
    p.Method("chkCaseSensitiveSearchClick", &TForm1::chkCaseSensitiveSearchClick);
    // Eleven check box handlers follow: five for whole filters (three dates, two sizes), then six
    // for the From and To parts, two for each of the three dates.
    p.Method("pCheckBoxCreationTimeChange", &TForm1::pCheckBoxCreationTimeChange);
    p.Method("pCheckBoxLastAccessTimeChange", &TForm1::pCheckBoxLastAccessTimeChange);
    p.Method("pCheckBoxTimeStampChange", &TForm1::pCheckBoxTimeStampChange);
    p.Method("pCheckBoxMinimunFileSizeChange", &TForm1::pCheckBoxMinimunFileSizeChange);
    p.Method("pCheckBoxMaximunFileSizeChange", &TForm1::pCheckBoxMaximunFileSizeChange);
    p.Method("pCheckBoxCreationTimeFromChange", &TForm1::pCheckBoxCreationTimeFromChange);
    p.Method("pCheckBoxCreationTimeToChange", &TForm1::pCheckBoxCreationTimeToChange);
    p.Method("pCheckBoxLastAccessTimeFromChange", &TForm1::pCheckBoxLastAccessTimeFromChange);
    p.Method("pCheckBoxLastAccessTimeToChange", &TForm1::pCheckBoxLastAccessTimeToChange);
    p.Method("pCheckBoxTimeStampFromChange", &TForm1::pCheckBoxTimeStampFromChange);
    p.Method("pCheckBoxTimeStampToChange", &TForm1::pCheckBoxTimeStampToChange);
    p.Method("actionViewDateAndFileSizeFiltersExecute", &TForm1::actionViewDateAndFileSizeFiltersExecute);
    p.Method("MenuItemViewDateAndFileSizeFiltersClick", &TForm1::MenuItemViewDateAndFileSizeFiltersClick);
    p.Method("FormResize", &TForm1::FormResize);
    p.Method("pLayoutCurrentResize", &TForm1::pLayoutCurrentResize);
    p.Method("actionSearchExecute", &TForm1::actionSearchExecute);
    // Pause is handled by a button click, while its neighbours are handled as action Execute
    // events; no actionPauseExecute is published.
    p.Method("pBtnPauseClick", &TForm1::pBtnPauseClick);
    p.Method("actionContinueExecute", &TForm1::actionContinueExecute);
    p.Method("actionStopExecute", &TForm1::actionStopExecute);
    p.Method("actionClearExecute", &TForm1::actionClearExecute);
    p.Method("actionAddFolderExecute", &TForm1::actionAddFolderExecute);
    p.Method("actionSetFolderExecute", &TForm1::actionSetFolderExecute);
    // CanSelect is a reference, through which the handler can tell the grid whether the cell may
    // be selected.
    p.Method("pStringGridSelectCell", &TForm1::pStringGridSelectCell);
    p.Method("actionOpenFileExecute", &TForm1::actionOpenFileExecute);
    p.Method("actionOpenFileFolderExecute", &TForm1::actionOpenFileFolderExecute);
    p.Method("actionCopyTheNamesOfTheSelectedFilesToClipboardExecute", &TForm1::actionCopyTheNamesOfTheSelectedFilesToClipboardExecute);
    p.Method("actionCopyThePathsOfTheSelectedFilesToTheClipboardExecute", &TForm1::actionCopyThePathsOfTheSelectedFilesToTheClipboardExecute);
    p.Method("PopupMenuStringGridPopup", &TForm1::PopupMenuStringGridPopup);
    p.Method("FormKeyDown", &TForm1::FormKeyDown);
    p.Method("actionHelpExecute", &TForm1::actionHelpExecute);
    p.Method("actionProductHomePageExecute", &TForm1::actionProductHomePageExecute);
    p.Method("actionAboutExecute", &TForm1::actionAboutExecute);
    p.Method("actionCopyPathToClipboardExecute", &TForm1::actionCopyPathToClipboardExecute);
    p.Method("actionShowWhatHasBeenFoundInTheFileExecute", &TForm1::actionShowWhatHasBeenFoundInTheFileExecute);
});

TForm1::TForm1(TComponent *owner)
    : TForm(owner)
{
    // Has to run in this body, not from TForm's constructor: the header's nullptr initializers run
    // after the base constructor and would wipe out pointers filled in earlier.
    ReadFormResource();
    // Null stands for no search made yet. A window freed in that state still reaches
    // EndSearchThread with this value.
    SearchThread = nullptr;
}

// The process normally ends in actionExitExecute; a window freed before
// that ends its search first, since the thread calls on its controls.
TForm1::~TForm1()
{
    // Waits for the thread, so this can hold up the destructor until the search has ended. Once it
    // returns, the search can no longer touch the grid that the next step empties.
    EndSearchThread();
    // Done here because the grid is still needed to reach the rows' objects, and TForm's own
    // destructor runs only after this body.
    FreeResults();
}
