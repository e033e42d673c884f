/*
 * Registers TbwDateEdit as a descendant of TDateEdit, publishing no further members.
 */
#include "components/tbwdateedit_class.h"

FMX_REGISTER_CLASS(TbwDateEdit, TDateEdit);
