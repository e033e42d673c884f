/*
 * Registers the folder box and lets its whole text be replaced.
 */
#include "components/tbwcomboeditpaths_class.h"

// PathsToRemember is a second name of ItemsToRemember.
FMX_REGISTER_CLASS(TbwComboEditPaths, TbwComboEditSeparatedBy, [](TPublisher<TbwComboEditPaths> &p) {
    p.Property("PathsToRemember", &TbwComboEditPaths::ItemsToRemember, &TbwComboEditPaths::SetItemsToRemember);
});

TbwComboEditPaths::TbwComboEditPaths(TComponent *owner)
    : TbwComboEditSeparatedBy(owner)
{
}

int32 TbwComboEditPaths::SetPaths(const String &text)
{
    // Works as SetSeparatedText does: the old folders go, and the change-tracking hook recounts
    // the values.
    SetText(text);
    return 0;
}
