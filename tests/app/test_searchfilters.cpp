// The date and size filters: inclusive bounds at full precision, sections
// that are off ignore their bounds, sizes by the size-unit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/tsearchfilters.h"
#include "platform/rtl/datetime.h"

namespace {
// A TDateTime counts days, with the time of day as its fraction, so the sum joins both: At(2024,
// 3, 10, 12) is 10 March plus 0.5.
TDateTime At(uint16 y, uint16 mo, uint16 d, uint16 h = 0, uint16 mi = 0, uint16 s = 0, uint16 ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The defaults let a table row name only the field it is about. The order of the fields matters,
// because TEntry{at, at, at} further down fills the three times by position and leaves the size at
// 100.
struct TEntry {
    TDateTime creation = At(2024, 3, 10, 12);
    TDateTime access = At(2024, 3, 10, 12);
    TDateTime write = At(2024, 3, 10, 12);
    int64 size = 100;
};

bool Passes(const TEntry &e, const TSearchFilters &filters)
{
    TSearchRec rec;
    rec.CreationTime = e.creation;
    rec.LastAccessTime = e.access;
    // TimeStamp is the time of the last write, so the filter section of that name tests e.write.
    rec.TimeStamp = e.write;
    rec.Size = e.size;
    return MatchesFilters(rec, filters);
}

// 2^40 and 2^30 bytes: the units step by 1024, not by 1000.
constexpr int64 TiB = 1099511627776;
constexpr int64 GiB = 1073741824;

// filters is applied to a default TSearchFilters just before the check, so a row states only what
// it switches on; name is printed when the row fails.
struct TCase {
    const char *name;
    std::function<void(TSearchFilters &)> filters;
    TEntry entry;
    bool passes;
};

// A bound counts only when both its section and the bound itself are on, so both switches are set
// here. Day and time stay separate, as the filter joins them itself.
void CreationFrom(TSearchFilters &f, TDateTime day, TDateTime time)
{
    f.CreationTime = f.CreationTimeFrom = true;
    f.CreationTimeFromDate = day;
    f.CreationTimeFromTime = time;
}

// The upper counterpart for the last write. A time of 0 means midnight at the start of the day, so
// 10 March with time 0 already drops a file written one second into that day.
void WrittenTo(TSearchFilters &f, TDateTime day, TDateTime time)
{
    f.TimeStamp = f.TimeStampTo = true;
    f.TimeStampToDate = day;
    f.TimeStampToTime = time;
}

// The unit is an index that starts at 0 for bytes and multiplies by 1024 at each step: Minimum(f,
// 2, 1) is 2048 bytes, so 2047 fails. An index of -1 or past the list counts as bytes.
void Minimum(TSearchFilters &f, int32 number, int32 unit)
{
    f.MinimunFileSize = true;
    f.MinimunSize = number;
    f.MinimunSizeUnit = unit;
}

// Large units must not overflow: 1 with unit 8 is 2^80 bytes, more than an int64 holds, and the
// largest int64 size still has to pass.
void Maximum(TSearchFilters &f, int32 number, int32 unit)
{
    f.MaximunFileSize = true;
    f.MaximunSize = number;
    f.MaximunSizeUnit = unit;
}

const TDateTime March1 = EncodeDate(2024, 3, 1);
const TDateTime March10 = EncodeDate(2024, 3, 10);
const TDateTime Ten = EncodeTime(10, 0, 0, 0);

// Bounds are inclusive on both sides. A bound takes the whole days of its date and the fraction of
// its time: March10 + 0.75 with 3 + Ten means 10 March, 10:00:00, so 10:00:01 fails and 9:59:59
// passes. Adding the two values whole would give 14 March, 4:00, and let both pass.
const TCase Cases[] = {
    {"everything off", [](TSearchFilters &) {}, {}, true},
    {"sections on without bounds",
     [](TSearchFilters &f) { f.CreationTime = f.LastAccessTime = f.TimeStamp = true; }, {}, true},
    {"creation at the From bound", [](TSearchFilters &f) { CreationFrom(f, March1, 0); },
     {.creation = At(2024, 3, 1)}, true},
    {"creation a second before the From bound", [](TSearchFilters &f) { CreationFrom(f, March1, 0); },
     {.creation = At(2024, 2, 29, 23, 59, 59)}, false},
    {"creation a millisecond before the From bound", [](TSearchFilters &f) { CreationFrom(f, March1, 0); },
     {.creation = At(2024, 2, 29, 23, 59, 59, 999)}, false},
    {"written at the To bound", [](TSearchFilters &f) { WrittenTo(f, March10, Ten); },
     {.write = At(2024, 3, 10, 10)}, true},
    {"written 0.4 s after the To bound", [](TSearchFilters &f) { WrittenTo(f, March10, Ten); },
     {.write = At(2024, 3, 10, 10, 0, 0, 400)}, false},
    {"To at midnight drops the day after midnight", [](TSearchFilters &f) { WrittenTo(f, March10, 0); },
     {.write = At(2024, 3, 10, 0, 0, 1)}, false},
    {"To at midnight keeps midnight", [](TSearchFilters &f) { WrittenTo(f, March10, 0); },
     {.write = At(2024, 3, 10)}, true},
    {"bound from whole days of the date and the fraction of the time",
     [](TSearchFilters &f) { WrittenTo(f, March10 + 0.75, 3 + Ten); }, {.write = At(2024, 3, 10, 10, 0, 1)},
     false},
    {"bound from whole days of the date and the fraction of the time, earlier",
     [](TSearchFilters &f) { WrittenTo(f, March10 + 0.75, 3 + Ten); }, {.write = At(2024, 3, 10, 9, 59, 59)},
     true},
    // A file time of 29 December 1899, 06:00 (UTC, as the tests run).
    {"a time before 1899 at the From bound",
     [](TSearchFilters &f) { CreationFrom(f, EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)); },
     {.creation = UnixTimeToLocalDateTime(-2209226400, 0)}, true},
    {"a time before 1899 after the To bound",
     [](TSearchFilters &f) { WrittenTo(f, EncodeDate(1899, 12, 29), EncodeTime(5, 59, 59, 0)); },
     {.write = UnixTimeToLocalDateTime(-2209226400, 0)}, false},
    {"From later than To drops everything",
     [](TSearchFilters &f) {
         // Switches on the section and both of its bounds. 5 March lies before the From date and
         // after the To date, so it fails each of them.
         f.LastAccessTime = f.LastAccessTimeFrom = f.LastAccessTimeTo = true;
         f.LastAccessTimeFromDate = March10;
         f.LastAccessTimeToDate = March1;
     },
     {.access = At(2024, 3, 5)}, false},
    {"From later than To in a section that is off",
     [](TSearchFilters &f) {
         // Same bounds as in the row above, but the section's own switch is left off, so neither
         // is looked at and the file passes.
         f.LastAccessTimeFrom = f.LastAccessTimeTo = true;
         f.LastAccessTimeFromDate = March10;
         f.LastAccessTimeToDate = March1;
     },
     {.access = At(2024, 3, 5)}, true},
    {"each section tests its own time",
     [](TSearchFilters &f) {
         // Created 11 March, after its From date, and written 1 February, before its To date. Were
         // the two times mixed up, both tests would fail.
         CreationFrom(f, March10, 0);
         WrittenTo(f, March1, 0);
     },
     {.creation = At(2024, 3, 11), .write = At(2024, 2, 1)}, true},
    {"the last-modification section fails alone",
     [](TSearchFilters &f) {
         // Only the write time differs from the row above: 2 March is past the To date of 1 March.
         // One failing section is enough to drop the file.
         CreationFrom(f, March10, 0);
         WrittenTo(f, March1, 0);
     },
     {.creation = At(2024, 3, 11), .write = At(2024, 3, 2)}, false},
    {"minimum 0 terabytes keeps an empty file", [](TSearchFilters &f) { Minimum(f, 0, 4); }, {.size = 0}, true},
    {"maximum 0 keeps an empty file", [](TSearchFilters &f) { Maximum(f, 0, 3); }, {.size = 0}, true},
    {"maximum 0 drops one byte", [](TSearchFilters &f) { Maximum(f, 0, 3); }, {.size = 1}, false},
    {"1 TB minimum keeps exactly 1 TiB", [](TSearchFilters &f) { Minimum(f, 1, 4); }, {.size = TiB}, true},
    {"1 TB minimum drops a byte less", [](TSearchFilters &f) { Minimum(f, 1, 4); }, {.size = TiB - 1}, false},
    {"3 GB maximum keeps exactly 3 GiB", [](TSearchFilters &f) { Maximum(f, 3, 3); }, {.size = 3 * GiB}, true},
    {"3 GB maximum drops a byte more", [](TSearchFilters &f) { Maximum(f, 3, 3); }, {.size = 3 * GiB + 1}, false},
    {"unit 0 is bytes", [](TSearchFilters &f) { Maximum(f, 100, 0); }, {.size = 101}, false},
    {"no unit is bytes", [](TSearchFilters &f) { Maximum(f, 100, -1); }, {.size = 101}, false},
    {"no unit is bytes, at the bound", [](TSearchFilters &f) { Minimum(f, 100, -1); }, {.size = 100}, true},
    {"a unit beyond the list is bytes", [](TSearchFilters &f) { Maximum(f, 100, 9); }, {.size = 101}, false},
    {"kilobytes", [](TSearchFilters &f) { Minimum(f, 2, 1); }, {.size = 2047}, false},
    // 8 PB is 2^53; a size one above it has no double of its own.
    {"sizes compare at full width", [](TSearchFilters &f) { Maximum(f, 8, 5); },
     {.size = (int64(1) << 53) + 1}, false},
    {"yottabytes", [](TSearchFilters &f) { Maximum(f, 1, 8); }, {.size = std::numeric_limits<int64>::max()}, true},
    {"size bounds that are off are not looked at",
     [](TSearchFilters &f) {
         // A size of 3 would fail both numbers, at least 5 and at most 1, if either switch were
         // on.
         f.MinimunSize = 5;
         f.MaximunSize = 1;
     },
     {.size = 3}, true},
};
} // namespace

TEST(SearchFilters, MatchesFiltersByTheTable)
{
    for (const TCase &c : Cases) {
        // New for every row, so no setting carries over into the next one.
        TSearchFilters filters;
        c.filters(filters);
        EXPECT_EQ(Passes(c.entry, filters), c.passes) << c.name;
    }
}

TEST(SearchFilters, TheConstructorStoresTheValuesInFieldOrder)
{
    // Many neighbouring parameters convert silently into each other, so the compiler would not
    // notice two that were exchanged. The dates 1 to 6, the times 0.1 to 0.6 and the sizes 7 and 8
    // differ, so an exchange among them shows up in the checks below.
    const TSearchFilters f(true, false, 1, 0.1, true, 2, 0.2, false, true, 3, 0.3, false, 4, 0.4, true, true, 5, 0.5,
                           false, 6, 0.6, true, 7, 1, false, 8, 2);
    EXPECT_TRUE(f.CreationTime);
    EXPECT_FALSE(f.CreationTimeFrom);
    EXPECT_EQ(f.CreationTimeFromDate, 1);
    // Exact comparison is right here: the value is stored without arithmetic and compared with the
    // same literal.
    EXPECT_EQ(f.CreationTimeFromTime, 0.1);
    EXPECT_TRUE(f.CreationTimeTo);
    EXPECT_EQ(f.CreationTimeToDate, 2);
    EXPECT_EQ(f.CreationTimeToTime, 0.2);
    EXPECT_FALSE(f.LastAccessTime);
    EXPECT_TRUE(f.LastAccessTimeFrom);
    EXPECT_EQ(f.LastAccessTimeFromDate, 3);
    EXPECT_EQ(f.LastAccessTimeFromTime, 0.3);
    EXPECT_FALSE(f.LastAccessTimeTo);
    EXPECT_EQ(f.LastAccessTimeToDate, 4);
    EXPECT_EQ(f.LastAccessTimeToTime, 0.4);
    EXPECT_TRUE(f.TimeStamp);
    EXPECT_TRUE(f.TimeStampFrom);
    EXPECT_EQ(f.TimeStampFromDate, 5);
    EXPECT_EQ(f.TimeStampFromTime, 0.5);
    EXPECT_FALSE(f.TimeStampTo);
    EXPECT_EQ(f.TimeStampToDate, 6);
    EXPECT_EQ(f.TimeStampToTime, 0.6);
    EXPECT_TRUE(f.MinimunFileSize);
    EXPECT_EQ(f.MinimunSize, 7);
    // Units 1 and 2 are told apart as well, so the minimum cannot take the maximum's unit
    // unnoticed.
    EXPECT_EQ(f.MinimunSizeUnit, 1);
    EXPECT_FALSE(f.MaximunFileSize);
    EXPECT_EQ(f.MaximunSize, 8);
    EXPECT_EQ(f.MaximunSizeUnit, 2);
}

TEST(SearchFilters, SizeNumbersBeyondTheIntegerRangeSaturate)
{
    // Fractions are cut towards zero: 12.9 gives 12 and -12.9 gives -12. Values outside the int32
    // range stop at its ends, and NaN gives 0. A plain cast would be undefined behaviour in C++
    // for NaN and for the values out of range.
    const struct {
        double value;
        int32 number;
    } cases[] = {{0, 0},
                 {12.9, 12},
                 {-12.9, -12},
                 {2147483647, 2147483647},
                 {2147483648.0, 2147483647},
                 {1e30, 2147483647},
                 {-1e30, std::numeric_limits<int32>::min()},
                 {std::nan(""), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(SizeNumberToInt32(c.value), c.number) << c.value;
    // The saturated minimum still keeps only files at least that large.
    TSearchFilters f;
    // 1e30 becomes 2147483647, here in bytes, so a file one byte smaller fails and one of exactly
    // that size passes.
    Minimum(f, SizeNumberToInt32(1e30), 0);
    EXPECT_FALSE(Passes({.size = 2147483646}, f));
    EXPECT_TRUE(Passes({.size = 2147483647}, f));
}

// The walk builds a file time from Unix seconds; the bounds come from the
// date and time edits. Every second of a day is its own inclusive bound, in
// every section, and a millisecond beyond it is out.
TEST(SearchFilters, EverySecondOfADayIsAnInclusiveBound)
{
    const TDateTime day = EncodeDate(2027, 1, 2);
    const int64 dayStart = 1798848000; // 2 January 2027 00:00:00 UTC; the tests run with TZ=UTC
    // Guards the premise of the loop. In another time zone every file time would be shifted
    // against the bounds, so the test stops here instead of reporting that as a filter error.
    ASSERT_EQ(UnixTimeToLocalDateTime(dayStart, 0), day);
    // One function per section, in the order creation, access, write; to selects the upper or the
    // lower bound.
    const std::function<void(TSearchFilters &, TDateTime, bool)> onlyBound[] = {
        [](TSearchFilters &f, TDateTime time, bool to) {
            f.CreationTime = true;
            (to ? f.CreationTimeTo : f.CreationTimeFrom) = true;
            // Both dates are filled in though only one bound is on, so the test also notices a
            // bound that is applied while switched off.
            f.CreationTimeFromDate = f.CreationTimeToDate = EncodeDate(2027, 1, 2);
            f.CreationTimeFromTime = f.CreationTimeToTime = time;
        },
        [](TSearchFilters &f, TDateTime time, bool to) {
            // Only this section is switched on, so the other two times in the entry cannot decide
            // the result.
            f.LastAccessTime = true;
            (to ? f.LastAccessTimeTo : f.LastAccessTimeFrom) = true;
            f.LastAccessTimeFromDate = f.LastAccessTimeToDate = EncodeDate(2027, 1, 2);
            f.LastAccessTimeFromTime = f.LastAccessTimeToTime = time;
        },
        [](TSearchFilters &f, TDateTime time, bool to) {
            f.TimeStamp = true;
            (to ? f.TimeStampTo : f.TimeStampFrom) = true;
            f.TimeStampFromDate = f.TimeStampToDate = EncodeDate(2027, 1, 2);
            f.TimeStampFromTime = f.TimeStampToTime = time;
        }};
    int wrong = 0;
    // The bound is built from a date and a time of day, the file time from Unix seconds. The two
    // ways may round a fraction of a day differently, so all 86400 seconds are tried and not just
    // a few samples.
    for (int second = 0; second < 86400; ++second) {
        // Splits the second into clock time: 3661 gives 1:01:01 and the last one, 86399, gives
        // 23:59:59.
        const TDateTime time = EncodeTime(uint16(second / 3600), uint16(second / 60 % 60), uint16(second % 60), 0);
        const TDateTime at = UnixTimeToLocalDateTime(dayStart + second, 0);
        // The second argument is in nanoseconds, so 1000000 is one millisecond.
        const TDateTime msAfter = UnixTimeToLocalDateTime(dayStart + second, 1000000);
        // One second back plus 999 milliseconds is one millisecond before the bound. At second 0
        // this falls on the day before, 1 January 23:59:59.999.
        const TDateTime msBefore = UnixTimeToLocalDateTime(dayStart + second - 1, 999000000);
        for (const auto &bound : onlyBound)
            for (bool to : {false, true}) {
                TSearchFilters f;
                bound(f, time, to);
                const TEntry exact{at, at, at};
                // The time just outside the bound: after it for To, before it for From.
                const TEntry beyond = to ? TEntry{msAfter, msAfter, msAfter} : TEntry{msBefore, msBefore, msBefore};
                // Adds one if the exact time is rejected and one if the time beyond it is
                // accepted, so 0 means that both are right.
                wrong += !Passes(exact, f) + Passes(beyond, f);
            }
        // Stops at the first second that fails; a general error would otherwise be reported up to
        // 86400 times.
        if (wrong) {
            ADD_FAILURE() << "bound at second " << second << " of the day";
            break;
        }
    }
}
