/*
 * A label that adds no behaviour to TLabel and sets no style lookup.
 */
#pragma once
#include "platform/fmx/stdctrls.h"

class TbwLabel : public TLabel {
    FMX_CLASS(TbwLabel)

public:
    using TLabel::TLabel;
};
