/*
 * A date edit that adds no behaviour to TDateEdit and inherits its constructors.
 */
#pragma once
#include "platform/fmx/dateedit.h"

class TbwDateEdit : public TDateEdit {
    FMX_CLASS(TbwDateEdit)

public:
    using TDateEdit::TDateEdit;
};
