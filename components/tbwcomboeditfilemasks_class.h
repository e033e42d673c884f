/*
 * Gives the separated-values box methods named for masks, each forwarding straight to the base
 * class.
 */
#pragma once
// The mask boxes: their values are file masks.
#include "components/tbwcomboeditseparatedby_class.h"

class TbwComboEditFileMasks : public TbwComboEditSeparatedBy {
    FMX_CLASS(TbwComboEditFileMasks)

public:
    explicit TbwComboEditFileMasks(TComponent *owner);

    int32 AddFileMask(const String &mask) { return AppendValue(mask); }
    // Replaces the whole text, so several masks can come at once, joined by the separator.
    int32 SetFileMasks(const String &text) { return SetSeparatedText(text); }
    String GetFileMask(int32 index) const { return GetValue(index); }
    int32 IndexOfFileMask(const String &mask) const { return IndexOfValue(mask); }
    int32 GetFileMaskCount() const { return GetValueCount(); }
};
