/*
 * A TTimeEdit under a class name of its own, constructors inherited.
 */
#pragma once
#include "platform/fmx/dateedit.h"

class TbwTimeEdit : public TTimeEdit {
    FMX_CLASS(TbwTimeEdit)

public:
    using TTimeEdit::TTimeEdit;
};
