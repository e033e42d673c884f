/*
 * Registers the memo and sets its style lookup on construction.
 */
#include "components/tbwmemo_class.h"

FMX_REGISTER_CLASS(TbwMemo, TMemo);

TbwMemo::TbwMemo(TComponent *owner)
    : TMemo(owner)
{
    SetStyleLookup("memostyle");
}
