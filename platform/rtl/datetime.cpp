#include "platform/rtl/datetime.h"

#include <ctime>

namespace {
constexpr double UnixEpochDays = 25569.0; // 1 January 1970 in TDateTime days
constexpr double SecondsPerDay = 86400.0;
} // namespace

TDateTime UnixTimeToLocalDateTime(int64 seconds, int32 nanoseconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    const double localSeconds = double(seconds) + double(local.tm_gmtoff);
    const double milliseconds = double(nanoseconds / 1000000);
    return UnixEpochDays + (localSeconds + milliseconds / 1000.0) / SecondsPerDay;
}
