#pragma once
// Date and time values of the run-time layer.
#include "platform/rtl/types.h"

// Seconds since the Unix epoch (with nanoseconds) as a local TDateTime.
TDateTime UnixTimeToLocalDateTime(int64 seconds, int32 nanoseconds);
