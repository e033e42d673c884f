/*
 * Registers TbwSplitter as a descendant of TSplitter, publishing no further members.
 */
#include "components/tbwsplitter_class.h"

FMX_REGISTER_CLASS(TbwSplitter, TSplitter);
