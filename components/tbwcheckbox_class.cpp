/*
 * Registers the check box and sets its style lookup on construction.
 */
#include "components/tbwcheckbox_class.h"

FMX_REGISTER_CLASS(TbwCheckBox, TCheckBox);

TbwCheckBox::TbwCheckBox(TComponent *owner)
    : TCheckBox(owner)
{
    SetStyleLookup("checkboxstyle");
}
