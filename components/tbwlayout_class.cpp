/*
 * Registers TbwLayout as a descendant of TLayout, publishing no further members.
 */
#include "components/tbwlayout_class.h"

FMX_REGISTER_CLASS(TbwLayout, TLayout);
