/*
 * A group box that differs from TGroupBox only in its style lookup.
 */
#pragma once
#include "platform/fmx/stdctrls.h"

class TbwGroupBox : public TGroupBox {
    FMX_CLASS(TbwGroupBox)

public:
    explicit TbwGroupBox(TComponent *owner);
};
