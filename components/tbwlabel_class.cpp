/*
 * Registers TbwLabel as a descendant of TLabel, publishing no further members.
 */
#include "components/tbwlabel_class.h"

FMX_REGISTER_CLASS(TbwLabel, TLabel);
