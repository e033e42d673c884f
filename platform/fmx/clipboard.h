#pragma once
// The clipboard service: plain text on the desktop's clipboard.
#include "platform/fmx/value.h"

class IFMXClipboardService {
public:
    virtual ~IFMXClipboardService() = default;
    // Replaces the clipboard's contents with the value's text.
    virtual void SetClipboard(const TValue &value) = 0;
};

// The platform's own clipboard service, which TPlatformServices offers.
IFMXClipboardService &QtClipboardService();
