/*
 * A status bar that adds no behaviour to TStatusBar and inherits its constructors.
 */
#pragma once
#include "platform/fmx/statusbar.h"

class TbwStatusBar : public TStatusBar {
    FMX_CLASS(TbwStatusBar)

public:
    using TStatusBar::TStatusBar;
};
