#pragma once
#include "platform/fmx/numberbox.h"

// Shown with the plain edit's presentation.
class TbwNumberBox : public TNumberBox {
    FMX_CLASS(TbwNumberBox)

public:
    // DecimalDigits 0, no vertical increment, StyleLookup "numberboxstyle".
    explicit TbwNumberBox(TComponent *owner);

    // "Edit-" and the text of ControlType.
    String ChoosePresentationName() const override;
};
