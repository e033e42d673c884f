/*
 * An image control that adds no behaviour to TImage and inherits its constructors.
 */
#pragma once
#include "platform/fmx/imgctrls.h"

class TbwImage : public TImage {
    FMX_CLASS(TbwImage)

public:
    using TImage::TImage;
};
