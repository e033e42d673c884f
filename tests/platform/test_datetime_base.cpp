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
    EXPECT_NEAR(UnixTimeToLocalDateTime(1593475200, 0), 44012.0 + 2.0 / 24, 1e-9); // 30 June 2020
}

// A file system may keep times before 30 December 1899 (tmpfs does): their
// time of day counts back from the day's number, as the decoding and the
// parsing take it, so that the date and time shown are the file's.
TEST(UnixTimeToLocalDateTime, GivesTimesBefore1899TheirOwnDayAndTimeOfDay)
{
    const struct {
        int64 Second;
        const char *Shown;
    } cases[] = {
        {-2209226400, "12/29/1899 06:00:00"}, {-2209165200, "12/29/1899 23:00:00"},
        {-3786804000, "01/01/1850 06:00:00"}, {-3786825600, "01/01/1850 00:00:00"},
        {-2209140000, "12/30/1899 06:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime("mm/dd/yyyy HH:nn:ss", UnixTimeToLocalDateTime(c.Second, 0)), String(c.Shown))
            << c.Second;
}

// Seconds on both sides of a change to summer time, asked for again and
// again among others, each keep their own offset.
TEST(UnixTimeToLocalDateTime, KeepsEachSecondsOffsetAcrossAChangeOfTime)
{
    ScopedTimeZone berlin("Europe/Berlin");
    const int64 change = 1585443600; // 29 March 2020 01:00 UTC: 02:00 becomes 03:00
    const struct {
        int64 Second;
        int Hours;
    } cases[] = {{change - 1, 1}, {change, 2}, {change - 3600, 1}, {change + 3600, 2}, {change - 2, 1},
                 {change + 1, 2}, {change - 1, 1}, {change, 2}};
    for (int round = 0; round < 3; ++round)
        for (const auto &c : cases)
            EXPECT_NEAR(UnixTimeToLocalDateTime(c.Second, 0), 25569.0 + double(c.Second + c.Hours * 3600) / 86400,
                        1e-9)
                << c.Second;
}
} // namespace
