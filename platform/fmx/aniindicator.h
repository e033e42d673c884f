#pragma once
// The busy indicator: a ring of dots that turns while the control is
// enabled and shown, and stands still otherwise.
#include "platform/fmx/controls.h"

class TAniIndicator : public TStyledControl {
    FMX_CLASS(TAniIndicator)

public:
    // 50 x 50.
    explicit TAniIndicator(TComponent *owner);
};
