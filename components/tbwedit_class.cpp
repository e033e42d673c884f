/*
 * Registers the edit and sets its style lookup on construction.
 */
#include "components/tbwedit_class.h"

FMX_REGISTER_CLASS(TbwEdit, TEdit);

TbwEdit::TbwEdit(TComponent *owner)
    : TEdit(owner)
{
    SetStyleLookup("editstyle");
}
