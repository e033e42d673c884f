// The main window's search control: start, pause, continue, stop and clear,
// and the two folder buttons.
#include "app/Unit1.h"

void TForm1::actionSearchExecute(TObject *) {}

void TForm1::pBtnPauseClick(TObject *) {}

void TForm1::actionContinueExecute(TObject *) {}

void TForm1::actionStopExecute(TObject *) {}

void TForm1::actionClearExecute(TObject *) {}

void TForm1::actionAddFolderExecute(TObject *) {}

void TForm1::actionSetFolderExecute(TObject *) {}
