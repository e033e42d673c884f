/*
 * An action that adds no behaviour to TAction and inherits its constructors.
 */
#pragma once
#include "platform/fmx/actnlist.h"

class TbwAction : public TAction {
    FMX_CLASS(TbwAction)

public:
    using TAction::TAction;
};
