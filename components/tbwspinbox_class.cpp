/*
 * Registers the spin box and provides a factory for styled ones.
 */
#include "components/tbwspinbox_class.h"

FMX_REGISTER_CLASS(TbwSpinBox, TSpinBox);

TbwSpinBox *TbwSpinBox::CreateStyled(TComponent *owner)
{
    // The owner frees the box; with a null owner the caller must.
    auto *box = new TbwSpinBox(owner);
    box->SetStyleLookup("spinboxstyle");
    return box;
}
