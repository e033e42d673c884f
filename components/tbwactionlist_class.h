/*
 * An action list that adds nothing to TActionList but its own class.
 */
#pragma once
#include "platform/fmx/actnlist.h"

class TbwActionList : public TActionList {
    FMX_CLASS(TbwActionList)

public:
    using TActionList::TActionList;
};
