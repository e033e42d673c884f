#pragma once
// TLayout: an invisible container that places and aligns its children.
#include "platform/fmx/controls.h"

class TLayout : public TControl {
    FMX_CLASS(TLayout)

public:
    // 50 x 50.
    explicit TLayout(TComponent *owner);
};
