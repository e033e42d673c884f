#pragma once
// A value handed to a platform service; here always a text.
#include "platform/rtl/types.h"

class TValue {
public:
    static TValue From(const String &text) { return TValue(text); }
    const String &AsString() const { return FText; }

private:
    explicit TValue(const String &text) : FText(text) {}
    String FText;
};
