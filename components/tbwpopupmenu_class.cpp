/*
 * Registers TbwPopupMenu as a descendant of TPopupMenu, publishing no further members.
 */
#include "components/tbwpopupmenu_class.h"

FMX_REGISTER_CLASS(TbwPopupMenu, TPopupMenu);
