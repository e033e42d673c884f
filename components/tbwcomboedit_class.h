#pragma once
#include "platform/fmx/comboedit.h"

class TbwComboEdit : public TComboEdit {
    FMX_CLASS(TbwComboEdit)

public:
    explicit TbwComboEdit(TComponent *owner);

    // The number of entries in the drop-down list.
    int32 GetCount() const;
    // Chooses the first entry; returns 0.
    int32 SelectFirstItem();
};
