/*
 * Registers the combo edit, sets its style lookup and answers count and first-entry calls through
 * inherited members.
 */
#include "components/tbwcomboedit_class.h"

FMX_REGISTER_CLASS(TbwComboEdit, TComboEdit);

TbwComboEdit::TbwComboEdit(TComponent *owner)
    : TComboEdit(owner)
{
    SetStyleLookup("comboeditstyle");
}

int32 TbwComboEdit::GetCount() const
{
    return Count();
}

int32 TbwComboEdit::SelectFirstItem()
{
    SetItemIndex(0);
    return 0;
}
