// The main window's results: the detail pane, the grid's pop-up commands,
// Alt+R and the Help menu.
#include "app/Unit1.h"

void TForm1::pStringGridSelectCell(TObject *, int, int, bool &) {}

void TForm1::actionOpenFileExecute(TObject *) {}

void TForm1::actionOpenFileFolderExecute(TObject *) {}

void TForm1::actionCopyTheNamesOfTheSelectedFilesToClipboardExecute(TObject *) {}

void TForm1::actionCopyThePathsOfTheSelectedFilesToTheClipboardExecute(TObject *) {}

void TForm1::PopupMenuStringGridPopup(TObject *) {}

void TForm1::FormKeyDown(TObject *, Word &, WideChar &, TShiftState) {}

void TForm1::actionHelpExecute(TObject *) {}

void TForm1::actionProductHomePageExecute(TObject *) {}

void TForm1::actionAboutExecute(TObject *) {}

void TForm1::actionCopyPathToClipboardExecute(TObject *) {}

void TForm1::actionShowWhatHasBeenFoundInTheFileExecute(TObject *) {}
