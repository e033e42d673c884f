/*
 * A popup menu that adds nothing to TPopupMenu but its own class.
 */
#pragma once
#include "platform/fmx/menus.h"

class TbwPopupMenu : public TPopupMenu {
    FMX_CLASS(TbwPopupMenu)

public:
    using TPopupMenu::TPopupMenu;
};
