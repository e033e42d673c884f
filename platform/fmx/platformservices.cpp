#include "platform/fmx/platformservices.h"

#include <QApplication>

#include "platform/fmx/clipboard.h"
#include "platform/fmx/dialogservice.h"
#include "platform/fmx/presentation.h"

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
    if (found == FServices.end())
        return nullptr;
    // Every service shows or reaches the desktop through the application.
    EnsureQtApplication();
    return qobject_cast<QApplication *>(QCoreApplication::instance()) ? found->second : nullptr;
}
