/*
 * A panel that differs from TPanel only in its style lookup.
 */
#pragma once
#include "platform/fmx/stdctrls.h"

class TbwPanel : public TPanel {
    FMX_CLASS(TbwPanel)

public:
    explicit TbwPanel(TComponent *owner);
};
