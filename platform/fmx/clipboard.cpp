/*
 * Puts a value's text on the desktop clipboard through Qt, using one shared service object created
 * on first use.
 */
#include "platform/fmx/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
class TQtClipboardService : public IFMXClipboardService {
public:
    void SetClipboard(const TValue &value) override { QGuiApplication::clipboard()->setText(value.AsString()); }
};
} // namespace

IFMXClipboardService &QtClipboardService()
{
    static TQtClipboardService service;
    return service;
}
