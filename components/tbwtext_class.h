/*
 * A TText under a class name of its own, constructors inherited.
 */
#pragma once
#include "platform/fmx/objects.h"

class TbwText : public TText {
    FMX_CLASS(TbwText)

public:
    using TText::TText;
};
