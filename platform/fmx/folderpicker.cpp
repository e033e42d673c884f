/*
 * Opens the folder dialog of whichever dialog service the platform offers, and reports false when
 * there is none.
 */
#include "platform/fmx/folderpicker.h"

#include "platform/fmx/dialogservice.h"
#include "platform/fmx/platformservices.h"

bool SelectDirectory(const String &caption, const String &root, String &directory)
{
    IFMXDialogService *service = nullptr;
    if (!TPlatformServices::Current().SupportsPlatformService(service))
        return false;
    return service->SelectDirectory(caption, root, directory);
}
