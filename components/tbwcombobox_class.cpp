/*
 * Registers the combo box, sets its style lookup and selects the first entry on request.
 */
#include "components/tbwcombobox_class.h"

FMX_REGISTER_CLASS(TbwComboBox, TComboBox);

TbwComboBox::TbwComboBox(TComponent *owner)
    : TComboBox(owner)
{
    SetStyleLookup("comboeditstyle");
}

int32 TbwComboBox::SelectFirstItem()
{
    SetItemIndex(0);
    return 0;
}
