/*
 * Shows modal message boxes and folder dialogs through Qt widgets. QtDialogService hands out one
 * shared service object, made at its first call, while TDialogServiceSync asks TPlatformServices
 * for a service and raises an exception when there is none.
 */
#include "platform/fmx/dialogservice.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/fmx/platformservices.h"
#include "platform/rtl/exceptions.h"

namespace {
class TQtDialogService : public IFMXDialogService {
public:
    void ShowMessage(const String &message) override
    {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    bool SelectDirectory(const String &caption, const String &startFolder, String &folder) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, startFolder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // An accepted dialog with an empty selection counts as a cancel, since constFirst needs a
        // list with an entry.
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        folder = chosen ? dialog.selectedFiles().constFirst() : String();
        return chosen;
    }
};
} // namespace

IFMXDialogService &QtDialogService()
{
    static TQtDialogService service;
    return service;
}

void TDialogServiceSync::ShowMessage(const String &message)
{
    IFMXDialogService *service = nullptr;
    // The type of the pointer tells which service is wanted.
    if (!TPlatformServices::Current().SupportsPlatformService(service))
        throw Exception("The platform offers no message box");
    service->ShowMessage(message);
}
