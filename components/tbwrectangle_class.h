/*
 * A rectangle shape that adds no behaviour to TRectangle and inherits its constructors.
 */
#pragma once
#include "platform/fmx/objects.h"

class TbwRectangle : public TRectangle {
    FMX_CLASS(TbwRectangle)

public:
    using TRectangle::TRectangle;
};
