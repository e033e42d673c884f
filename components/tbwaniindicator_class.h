/*
 * An animated indicator that behaves as TAniIndicator and inherits its constructors.
 */
#pragma once
#include "platform/fmx/aniindicator.h"

class TbwAniIndicator : public TAniIndicator {
    FMX_CLASS(TbwAniIndicator)

public:
    using TAniIndicator::TAniIndicator;
};
