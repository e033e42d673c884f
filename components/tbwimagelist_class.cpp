/*
 * Registers TbwImageList as a descendant of TImageList, publishing no further members.
 */
#include "components/tbwimagelist_class.h"

FMX_REGISTER_CLASS(TbwImageList, TImageList);
