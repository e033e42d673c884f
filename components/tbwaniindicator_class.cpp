/*
 * Registers TbwAniIndicator as a descendant of TAniIndicator, publishing no further members.
 */
#include "components/tbwaniindicator_class.h"

FMX_REGISTER_CLASS(TbwAniIndicator, TAniIndicator);
