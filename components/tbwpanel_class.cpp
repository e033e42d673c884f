/*
 * Registers the panel and sets its style lookup on construction.
 */
#include "components/tbwpanel_class.h"

FMX_REGISTER_CLASS(TbwPanel, TPanel);

TbwPanel::TbwPanel(TComponent *owner)
    : TPanel(owner)
{
    SetStyleLookup("panelstyle");
}
