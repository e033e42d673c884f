/*
 * A layout container that adds no behaviour to TLayout and inherits its constructors.
 */
#pragma once
#include "platform/fmx/layouts.h"

class TbwLayout : public TLayout {
    FMX_CLASS(TbwLayout)

public:
    using TLayout::TLayout;
};
