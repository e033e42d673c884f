/*
 * Registers TbwText as a class derived from TText, publishing nothing further.
 */
#include "components/tbwtext_class.h"

FMX_REGISTER_CLASS(TbwText, TText);
