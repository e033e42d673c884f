/*
 * Registers TbwRectangle as a descendant of TRectangle, publishing no further members.
 */
#include "components/tbwrectangle_class.h"

FMX_REGISTER_CLASS(TbwRectangle, TRectangle);
