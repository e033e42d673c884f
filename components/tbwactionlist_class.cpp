/*
 * Registers TbwActionList as a descendant of TActionList, publishing no further members.
 */
#include "components/tbwactionlist_class.h"

FMX_REGISTER_CLASS(TbwActionList, TActionList);
