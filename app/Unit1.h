#pragma once
// The program's main window: the search inputs and options, the date and
// size filters, the button row, the results grid and the detail pane, read
// from its form resource (Unit1.fmx). Its handlers sit in unit1_*.cpp by
// concern: start and exit, filter panels and layout, search control, results
// and file commands.
#include <memory>

#include "components/tbwaction_class.h"
#include "components/tbwactionlist_class.h"
#include "components/tbwaniindicator_class.h"
#include "components/tbwbutton_class.h"
#include "components/tbwcheckbox_class.h"
#include "components/tbwcomboboxsizeunit_class.h"
#include "components/tbwcomboeditfilemasks_class.h"
#include "components/tbwcomboeditpaths_class.h"
#include "components/tbwcomboeditseparatedby_class.h"
#include "components/tbwdateedit_class.h"
#include "components/tbwgroupbox_class.h"
#include "components/tbwimagelist_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwlayout_class.h"
#include "components/tbwmainmenu_class.h"
#include "components/tbwmemo_class.h"
#include "components/tbwmenuitem_class.h"
#include "components/tbwnumberbox_class.h"
#include "components/tbwpanel_class.h"
#include "components/tbwpopupmenu_class.h"
#include "components/tbwrectangle_class.h"
#include "components/tbwspinbox_class.h"
#include "components/tbwsplitter_class.h"
#include "components/tbwstatusbar_class.h"
#include "components/tbwstringgrid_class.h"
#include "components/tbwtimeedit_class.h"
#include "app/tsearchfilters.h"
#include "platform/fmx/forms.h"

class TMyThread;

// The rows of the button-state table that the window applies; the finished
// row is applied by the search thread.
enum TButtonState { bsStart, bsSearching, bsPaused, bsContinued, bsStopped, bsCleared };

// Ends the process once the settings are written. Tests put a routine that
// throws in its place, so that the exit can be run without ending them.
extern void (*EndMainFormProcess)(int exitCode);

class TForm1 : public TForm {
    FMX_CLASS(TForm1)

public:
    explicit TForm1(TComponent *owner);
    ~TForm1() override;

    // Containers.
    TbwStatusBar *pStatusBar = nullptr;
    TbwPanel *pPanelMainTop = nullptr;
    TbwPanel *pPanelSearch = nullptr;
    TbwSplitter *pSplitterSearch = nullptr;
    TbwPanel *pPanelGrid = nullptr;
    TbwSplitter *pSplitterInfo = nullptr;
    TbwPanel *pPanelMainBottom = nullptr;

    // Search group.
    TbwGroupBox *gbSearch = nullptr;
    TbwLayout *pLayoutSearch = nullptr;
    TbwLabel *pLabelPaths = nullptr;
    TbwComboEditPaths *pPaths = nullptr;
    TbwLabel *pLabelIncludeFiles = nullptr;
    TbwComboEditFileMasks *pIncludeFiles = nullptr;
    TbwLabel *pLabelExcludeFiles = nullptr;
    TbwComboEditFileMasks *pExcludeFiles = nullptr;
    TbwLabel *pLabelToSearch = nullptr;
    TbwComboEditSeparatedBy *pToSearch = nullptr;
    TbwButton *pBtnSetFolder = nullptr;
    TbwButton *pBtnAddFolder = nullptr;

    // Options group.
    TbwGroupBox *gbOptions = nullptr;
    TbwLayout *pLayoutOptions = nullptr;
    TbwCheckBox *chkIncludeSubFolders = nullptr;
    TbwCheckBox *chkCaseSensitiveSearch = nullptr;
    TbwLabel *pLabelNumberOfLinesFoundedToShow = nullptr;
    TbwSpinBox *pNumberOfLinesToShow = nullptr;
    TbwLayout *pLayoutOptionsDateFilters = nullptr;
    TbwLayout *pLayoutOptionsFileSizeFilters = nullptr;

    // Date rows: creation, last access, last modification.
    TbwLayout *bwLayout5 = nullptr;
    TbwCheckBox *pCheckBoxCreationTime = nullptr;
    TbwCheckBox *pCheckBoxCreationTimeFrom = nullptr;
    TbwDateEdit *pCreationTimeFromDate = nullptr;
    TbwTimeEdit *pCreationTimeFromTime = nullptr;
    TbwCheckBox *pCheckBoxCreationTimeTo = nullptr;
    TbwDateEdit *pCreationTimeToDate = nullptr;
    TbwTimeEdit *pCreationTimeToTime = nullptr;
    TbwLayout *bwLayout1 = nullptr;
    TbwCheckBox *pCheckBoxLastAccessTime = nullptr;
    TbwCheckBox *pCheckBoxLastAccessTimeFrom = nullptr;
    TbwDateEdit *pLastAccessTimeFromDate = nullptr;
    TbwTimeEdit *pLastAccessTimeFromTime = nullptr;
    TbwCheckBox *pCheckBoxLastAccessTimeTo = nullptr;
    TbwDateEdit *pLastAccessTimeToDate = nullptr;
    TbwTimeEdit *pLastAccessTimeToTime = nullptr;
    TbwLayout *bwLayout8 = nullptr;
    TbwCheckBox *pCheckBoxTimeStamp = nullptr;
    TbwCheckBox *pCheckBoxTimeStampFrom = nullptr;
    TbwDateEdit *pTimeStampFromDate = nullptr;
    TbwTimeEdit *pTimeStampFromTime = nullptr;
    TbwCheckBox *pCheckBoxTimeStampTo = nullptr;
    TbwDateEdit *pTimeStampToDate = nullptr;
    TbwTimeEdit *pTimeStampToTime = nullptr;

    // Size row.
    TbwCheckBox *pCheckBoxMinimunFileSize = nullptr;
    TbwNumberBox *pNumberMinimunFileSize = nullptr;
    TbwComboBoxSizeUnit *pComboBoxMinimunFileSize = nullptr;
    TbwCheckBox *pCheckBoxMaximunFileSize = nullptr;
    TbwNumberBox *pNumberMaximunFileSize = nullptr;
    TbwComboBoxSizeUnit *pComboBoxMaximunFileSize = nullptr;

    // Button row and current-entry line.
    TbwLayout *pLayoutButtons = nullptr;
    TbwButton *pBtnSearch = nullptr;
    TbwButton *pBtnPause = nullptr;
    TbwButton *pBtnContinue = nullptr;
    TbwButton *pBtnStop = nullptr;
    TbwButton *pBtnClear = nullptr;
    TbwLayout *pLayoutCurrent = nullptr;
    TbwLabel *lblCurrent = nullptr;
    TbwRectangle *pRectangleCurrent = nullptr;
    TbwLabel *pLabelCurrent = nullptr;
    TbwAniIndicator *pAniIndicator = nullptr;

    // Results and detail pane.
    TbwStringGrid *pStringGrid = nullptr;
    TbwMemo *pMemoInfo = nullptr;

    // Actions.
    TbwActionList *pActionList = nullptr;
    TbwAction *actionHelp = nullptr;
    TbwAction *actionAbout = nullptr;
    TbwAction *actionExit = nullptr;
    TAction *actionProductHomePage = nullptr;
    TAction *actionShowWhatHasBeenFoundInTheFile = nullptr;
    TAction *actionViewDateAndFileSizeFilters = nullptr;
    TbwActionList *ActionListPopupMenu = nullptr;
    TbwAction *actionOpenFile = nullptr;
    TbwAction *actionOpenFileFolder = nullptr;
    TAction *actionCopyTheNamesOfTheSelectedFilesToClipboard = nullptr;
    TAction *actionCopyThePathsOfTheSelectedFilesToTheClipboard = nullptr;
    TbwActionList *pActionListButtons = nullptr;
    TAction *actionClear = nullptr;
    TAction *actionStop = nullptr;
    TAction *actionAddFolder = nullptr;
    TAction *actionSetFolder = nullptr;
    TAction *actionSearch = nullptr;
    TAction *actionContinue = nullptr;
    TAction *actionPause = nullptr;

    // Menus.
    TbwMainMenu *pMainMenu = nullptr;
    TbwMenuItem *Settings1 = nullptr;
    TbwMenuItem *Exit1 = nullptr;
    TMenuItem *MenuItem2 = nullptr;
    TMenuItem *MenuItemViewDateAndFileSizeFilters = nullptr;
    TbwMenuItem *Help2 = nullptr;
    TbwMenuItem *Help1 = nullptr;
    TMenuItem *MenuItem1 = nullptr;
    TMenuItem *N1 = nullptr;
    TbwMenuItem *About2 = nullptr;
    TbwPopupMenu *PopupMenuStringGrid = nullptr;
    TbwMenuItem *Openfile1 = nullptr;
    TbwMenuItem *Openfilefolder1 = nullptr;
    TMenuItem *pPopupItemCopyTheNamesToClipboard = nullptr;
    TMenuItem *pPopupItemCopyThePathFileNamesToClipboard = nullptr;

    // Pictures.
    TbwImageList *pImageList = nullptr;
    TbwImageList *pImageListButtons = nullptr;
    TbwImageList *pImageListPopup = nullptr;

    // The request's date and size filters, filled right before each search.
    TSearchFilters SearchFilters;
    // The current or last search, owned; null until the first search.
    TMyThread *SearchThread = nullptr;
    // Where pBtnContinue stands while it takes pBtnPause's place.
    int32 ContinueButtonX = 0;
    int32 ContinueButtonY = 0;

    // Start and exit.
    void FormCreate(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void actionExitExecute(TObject *Sender);
    void actionSettingsExecute(TObject *Sender);
    void chkIncludeSubFoldersClick(TObject *Sender);
    void chkCaseSensitiveSearchClick(TObject *Sender);

    // Filter panels and layout.
    void pCheckBoxCreationTimeChange(TObject *Sender);
    void pCheckBoxLastAccessTimeChange(TObject *Sender);
    void pCheckBoxTimeStampChange(TObject *Sender);
    void pCheckBoxMinimunFileSizeChange(TObject *Sender);
    void pCheckBoxMaximunFileSizeChange(TObject *Sender);
    void pCheckBoxCreationTimeFromChange(TObject *Sender);
    void pCheckBoxCreationTimeToChange(TObject *Sender);
    void pCheckBoxLastAccessTimeFromChange(TObject *Sender);
    void pCheckBoxLastAccessTimeToChange(TObject *Sender);
    void pCheckBoxTimeStampFromChange(TObject *Sender);
    void pCheckBoxTimeStampToChange(TObject *Sender);
    void actionViewDateAndFileSizeFiltersExecute(TObject *Sender);
    void MenuItemViewDateAndFileSizeFiltersClick(TObject *Sender);
    void FormResize(TObject *Sender);
    void pLayoutCurrentResize(TObject *Sender);

    // Search control.
    void actionSearchExecute(TObject *Sender);
    void pBtnPauseClick(TObject *Sender);
    void actionContinueExecute(TObject *Sender);
    void actionStopExecute(TObject *Sender);
    void actionClearExecute(TObject *Sender);
    void actionAddFolderExecute(TObject *Sender);
    void actionSetFolderExecute(TObject *Sender);

    // Results, detail pane, file commands and the Help menu.
    void pStringGridSelectCell(TObject *Sender, int ACol, int ARow, bool &CanSelect);
    void actionOpenFileExecute(TObject *Sender);
    void actionOpenFileFolderExecute(TObject *Sender);
    void actionCopyTheNamesOfTheSelectedFilesToClipboardExecute(TObject *Sender);
    void actionCopyThePathsOfTheSelectedFilesToTheClipboardExecute(TObject *Sender);
    void PopupMenuStringGridPopup(TObject *Sender);
    void FormKeyDown(TObject *Sender, Word &Key, WideChar &KeyChar, TShiftState Shift);
    void actionHelpExecute(TObject *Sender);
    void actionProductHomePageExecute(TObject *Sender);
    void actionAboutExecute(TObject *Sender);
    void actionCopyPathToClipboardExecute(TObject *Sender);
    void actionShowWhatHasBeenFoundInTheFileExecute(TObject *Sender);

private:
    // Enables, shows and hides the inputs, the buttons and the busy
    // indicator as the row of the button-state table says.
    void SetButtonState(TButtonState state);
    // The grid takes the focus; with rows, row 0 becomes current and the
    // detail pane shows it.
    void SelectFirstResultRow();
    void ReadOptions();
    void WriteOptions();
    void PutContinueInPlaceOfPause();
    void HideContinueButton();
    void FillSearchFilters();
    // Asks a running search to end, waits for it and frees it.
    void EndSearchThread();
    // Frees every row's TFileHit and leaves the grid without rows.
    void FreeResults();
    // The column's texts of the selected rows, else of every row, to the clipboard.
    void CopyColumnToClipboard(int32 column);
};

// The main window, made by WinMain.
extern TForm1 *Form1;
