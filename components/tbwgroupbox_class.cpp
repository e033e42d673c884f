/*
 * Registers the group box and sets its style lookup on construction.
 */
#include "components/tbwgroupbox_class.h"

FMX_REGISTER_CLASS(TbwGroupBox, TGroupBox);

TbwGroupBox::TbwGroupBox(TComponent *owner)
    : TGroupBox(owner)
{
    SetStyleLookup("groupboxstyle");
}
