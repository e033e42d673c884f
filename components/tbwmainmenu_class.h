/*
 * A main menu that adds nothing to TMainMenu but its own class.
 */
#pragma once
#include "platform/fmx/menus.h"

class TbwMainMenu : public TMainMenu {
    FMX_CLASS(TbwMainMenu)

public:
    using TMainMenu::TMainMenu;
};
