/*
 * Sets up a box for whole numbers and builds its presentation name from the control type.
 */
#include "components/tbwnumberbox_class.h"

FMX_REGISTER_CLASS(TbwNumberBox, TNumberBox);

TbwNumberBox::TbwNumberBox(TComponent *owner)
    : TNumberBox(owner)
{
    SetDecimalDigits(0);
    SetVertIncrementEnabled(false);
    SetStyleLookup("numberboxstyle");
}

String TbwNumberBox::ChoosePresentationName() const
{
    return "Edit-" + PresentationSuffix(ControlType());
}
