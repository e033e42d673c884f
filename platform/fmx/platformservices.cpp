/*
 * Keeps the one registry of services, built on the first call of Current() with the clipboard and
 * dialog services already in it, and answers lookups by type.
 */
#include "platform/fmx/platformservices.h"

#include <QApplication>

#include "platform/fmx/clipboard.h"
#include "platform/fmx/dialogservice.h"

TPlatformServices &TPlatformServices::Current()
{
    static TPlatformServices services;
    return services;
}

TPlatformServices::TPlatformServices()
{
    AddPlatformService<IFMXClipboardService>(&QtClipboardService());
    AddPlatformService<IFMXDialogService>(&QtDialogService());
}

void *TPlatformServices::Find(const std::type_index &service) const
{
    const auto found = FServices.find(service);
    // Every service shows or reaches the desktop through the application.
    if (found == FServices.end() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    // The map key is the type the pointer had when stored, so the caller's cast back is exact.
    return found->second;
}
