#pragma once
#include "platform/fmx/listbox.h"

class TbwComboBox : public TComboBox {
    FMX_CLASS(TbwComboBox)

public:
    // Looks up the combo edit's style, "comboeditstyle".
    explicit TbwComboBox(TComponent *owner);

    // Chooses the first entry; returns 0.
    int32 SelectFirstItem();
};
