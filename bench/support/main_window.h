#pragma once
// The main window of a benchmark, made as the program makes it, with its
// settings in a folder of the benchmark's own.
#include <QApplication>

#include <cstdlib>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "platform/fmx/forms.h"

// Before the QApplication: the offscreen platform and the settings folder.
inline void PrepareMainWindow(const QString &settingsFolder)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LOCALAPPDATA", settingsFolder.toLocal8Bit().constData(), 1);
}

// Shows Form1 and keeps the application alive when windows close, so that
// synchronous calls are served with painting as in the program.
inline void ShowMainWindow(QApplication &app)
{
    app.setQuitOnLastWindowClosed(false);
    AppInfo = new TAppInfo("Gantrove", "1.0", "gantrove.ini", "gantrove.chm");
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    QApplication::processEvents();
}
