/*
 * Starts the program: without a display it prints a message and returns 1, otherwise it creates
 * AppInfo and the main form and runs the application inside a guard that shows an escaping
 * exception to the user.
 */
#include "app/winmain.h"

#include <cstdio>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "platform/fmx/forms.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"

void RunGuarded(const std::function<void()> &steps)
{
    try {
        steps();
    } catch (const Exception &error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(Exception(String()));
    }
}

int WinMain()
{
    if (!DisplayAvailable()) {
        std::fputs("gantrove: no graphical display: set DISPLAY (X11) or WAYLAND_DISPLAY\n", stderr);
        return 1;
    }
    RunGuarded([] {
        const TProgramFileNames names = ProgramFileNames(ParamStr(0));
        // AppInfo must exist before the form is created, since FormCreate reads the stored
        // settings from it.
        AppInfo = new TAppInfo(QStringLiteral("Gantrove"), QStringLiteral("1.0"), names.IniFileName,
                               names.HelpFileName);
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
    return 0;
}
