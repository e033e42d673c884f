/*
 * Registers TbwMenuItem as a descendant of TMenuItem, publishing no further members.
 */
#include "components/tbwmenuitem_class.h"

FMX_REGISTER_CLASS(TbwMenuItem, TMenuItem);
