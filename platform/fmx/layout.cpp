/*
 * Registers the layout container's class and gives new ones their starting size.
 */
#include "platform/fmx/layouts.h"

FMX_REGISTER_CLASS(TLayout, TControl);

TLayout::TLayout(TComponent *owner)
    : TControl(owner)
{
    Size()->SetSize({50, 50});
}
