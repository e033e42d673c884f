/*
 * A memo that differs from TMemo only in its style lookup.
 */
#pragma once
#include "platform/fmx/memo.h"

class TbwMemo : public TMemo {
    FMX_CLASS(TbwMemo)

public:
    explicit TbwMemo(TComponent *owner);
};
