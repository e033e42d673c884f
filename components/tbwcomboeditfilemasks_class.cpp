/*
 * Registers the mask box; the handling of its values comes from TbwComboEditSeparatedBy.
 */
#include "components/tbwcomboeditfilemasks_class.h"

// FileMasksToRemember is a second name of ItemsToRemember.
FMX_REGISTER_CLASS(TbwComboEditFileMasks, TbwComboEditSeparatedBy, [](TPublisher<TbwComboEditFileMasks> &p) {
    // Both names read and write one field, so the one set last wins.
    p.Property("FileMasksToRemember", &TbwComboEditFileMasks::ItemsToRemember,
               &TbwComboEditFileMasks::SetItemsToRemember);
});

TbwComboEditFileMasks::TbwComboEditFileMasks(TComponent *owner)
    : TbwComboEditSeparatedBy(owner)
{
}
