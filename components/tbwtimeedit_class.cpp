/*
 * Registers TbwTimeEdit as a class derived from TTimeEdit, publishing nothing further.
 */
#include "components/tbwtimeedit_class.h"

FMX_REGISTER_CLASS(TbwTimeEdit, TTimeEdit);
