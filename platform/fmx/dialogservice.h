#pragma once
// The dialog service: the modal message box and the folder dialog, owned by
// the active window.
#include "platform/rtl/types.h"

class IFMXDialogService {
public:
    virtual ~IFMXDialogService() = default;
    // Shows message with an OK button and returns once the box is closed.
    virtual void ShowMessage(const String &message) = 0;
    // Shows a folder dialog titled caption that starts at startFolder. True
    // with the chosen folder in folder; false when the user cancels.
    virtual bool SelectDirectory(const String &caption, const String &startFolder, String &folder) = 0;
};

// The platform's own dialog service, which TPlatformServices offers.
IFMXDialogService &QtDialogService();

// Dialogs that return only once the user has closed them.
class TDialogServiceSync {
public:
    // The plain message box, captioned with the application's name. Raises
    // Exception when the platform offers no dialog service.
    static void ShowMessage(const String &message);
};
