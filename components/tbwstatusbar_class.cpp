/*
 * Registers TbwStatusBar as a descendant of TStatusBar, publishing no further members.
 */
#include "components/tbwstatusbar_class.h"

FMX_REGISTER_CLASS(TbwStatusBar, TStatusBar);
