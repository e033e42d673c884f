#pragma once
#include "platform/fmx/numberbox.h"

class TbwSpinBox : public TSpinBox {
    FMX_CLASS(TbwSpinBox)

public:
    // Sets nothing: StyleLookup stays empty.
    using TSpinBox::TSpinBox;

    // A spin box with StyleLookup "spinboxstyle".
    static TbwSpinBox *CreateStyled(TComponent *owner);
};
