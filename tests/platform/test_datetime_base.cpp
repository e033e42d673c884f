/*
 * Checks that Unix seconds plus nanoseconds become a day count in local time, first in UTC and
 * then in a zone with summer time.
 */
#include <gtest/gtest.h>

#include "platform/rtl/datetime.h"

#include <cstdlib>
#include <ctime>

namespace {
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) { setenv("TZ", zone, 1); tzset(); }
    ~ScopedTimeZone() { setenv("TZ", "UTC", 1); tzset(); }
};

TEST(UnixTimeToLocalDateTime, CountsDaysFrom1899InLocalTime)
{
    EXPECT_DOUBLE_EQ(UnixTimeToLocalDateTime(0, 0), 25569.0);
    // 2 January 1970 12:00:00.250 UTC
    EXPECT_NEAR(UnixTimeToLocalDateTime(86400 + 43200, 250000000), 25570.5 + 0.25 / 86400, 1e-9);
    ScopedTimeZone berlin("Europe/Berlin");
    // Midnight UTC is 01:00 in Berlin in winter, 02:00 in summer.
    EXPECT_NEAR(UnixTimeToLocalDateTime(0, 0), 25569.0 + 1.0 / 24, 1e-9);
    // 1593475200 / 86400 is 18443 whole days, and 25569 + 18443 = 44012; the remaining two hours
    // are the summer offset.
    EXPECT_NEAR(UnixTimeToLocalDateTime(1593475200, 0), 44012.0 + 2.0 / 24, 1e-9); // 30 June 2020
}
} // namespace
