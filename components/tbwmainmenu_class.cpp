/*
 * Registers TbwMainMenu as a descendant of TMainMenu, publishing no further members.
 */
#include "components/tbwmainmenu_class.h"

FMX_REGISTER_CLASS(TbwMainMenu, TMainMenu);
