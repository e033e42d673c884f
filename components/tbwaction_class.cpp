/*
 * Registers TbwAction as a descendant of TAction, publishing no further members.
 */
#include "components/tbwaction_class.h"

FMX_REGISTER_CLASS(TbwAction, TAction);
