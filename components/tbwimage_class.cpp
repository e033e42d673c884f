/*
 * Registers TbwImage as a descendant of TImage, publishing no further members.
 */
#include "components/tbwimage_class.h"

FMX_REGISTER_CLASS(TbwImage, TImage);
