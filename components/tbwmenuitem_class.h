/*
 * A menu item that adds no behaviour to TMenuItem and inherits its constructors.
 */
#pragma once
#include "platform/fmx/menus.h"

class TbwMenuItem : public TMenuItem {
    FMX_CLASS(TbwMenuItem)

public:
    using TMenuItem::TMenuItem;
};
