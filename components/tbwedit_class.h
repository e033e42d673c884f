/*
 * A single edit control that differs from TEdit only in its style lookup.
 */
#pragma once
#include "platform/fmx/edit.h"

class TbwEdit : public TEdit {
    FMX_CLASS(TbwEdit)

public:
    explicit TbwEdit(TComponent *owner);
};
