/*
 * A check box that differs from TCheckBox only in its style lookup.
 */
#pragma once
#include "platform/fmx/stdctrls.h"

class TbwCheckBox : public TCheckBox {
    FMX_CLASS(TbwCheckBox)

public:
    explicit TbwCheckBox(TComponent *owner);
};
