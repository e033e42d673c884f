#include "app/tsearchfilters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/tbwcomboboxsizeunit_class.h"
#include "platform/rtl/datetime.h"

TSearchFilters::TSearchFilters(bool creationTime, bool creationTimeFrom, TDateTime creationTimeFromDate,
                               TDateTime creationTimeFromTime, bool creationTimeTo, TDateTime creationTimeToDate,
                               TDateTime creationTimeToTime, bool lastAccessTime, bool lastAccessTimeFrom,
                               TDateTime lastAccessTimeFromDate, TDateTime lastAccessTimeFromTime,
                               bool lastAccessTimeTo, TDateTime lastAccessTimeToDate,
                               TDateTime lastAccessTimeToTime, bool timeStamp, bool timeStampFrom,
                               TDateTime timeStampFromDate, TDateTime timeStampFromTime, bool timeStampTo,
                               TDateTime timeStampToDate, TDateTime timeStampToTime, bool minimunFileSize,
                               int32 minimunSize, int32 minimunSizeUnit, bool maximunFileSize,
                               int32 maximunSize, int32 maximunSizeUnit)
    : CreationTime(creationTime), CreationTimeFrom(creationTimeFrom), CreationTimeFromDate(creationTimeFromDate),
      CreationTimeFromTime(creationTimeFromTime), CreationTimeTo(creationTimeTo),
      CreationTimeToDate(creationTimeToDate), CreationTimeToTime(creationTimeToTime),
      LastAccessTime(lastAccessTime), LastAccessTimeFrom(lastAccessTimeFrom),
      LastAccessTimeFromDate(lastAccessTimeFromDate), LastAccessTimeFromTime(lastAccessTimeFromTime),
      LastAccessTimeTo(lastAccessTimeTo), LastAccessTimeToDate(lastAccessTimeToDate),
      LastAccessTimeToTime(lastAccessTimeToTime), TimeStamp(timeStamp), TimeStampFrom(timeStampFrom),
      TimeStampFromDate(timeStampFromDate), TimeStampFromTime(timeStampFromTime), TimeStampTo(timeStampTo),
      TimeStampToDate(timeStampToDate), TimeStampToTime(timeStampToTime), MinimunFileSize(minimunFileSize),
      MinimunSize(minimunSize), MinimunSizeUnit(minimunSizeUnit), MaximunFileSize(maximunFileSize),
      MaximunSize(maximunSize), MaximunSizeUnit(maximunSizeUnit)
{
}

int32 SizeNumberToInt32(double value)
{
    constexpr double lowest = std::numeric_limits<int32>::min();
    constexpr double highest = std::numeric_limits<int32>::max();
    if (std::isnan(value))
        return 0;
    return int32(std::trunc(std::clamp(value, lowest, highest)));
}

namespace {
// A time in whole milliseconds. A file time and a bound of the same moment
// are built by different sums and may differ in their last bit; both carry
// whole milliseconds, so rounding makes them equal.
constexpr double MillisecondsPerDay = 86400000.0;
int64 InMilliseconds(TDateTime t) { return std::llround(t * MillisecondsPerDay); }

// The whole days of the date field plus the time of day of the time field.
int64 Bound(TDateTime date, TDateTime time) { return InMilliseconds(double(Trunc(date)) + Frac(time)); }

// A file time before day 0 counts its time of day back from the day's number;
// a bound's sum counts on, so the file time is taken the same way.
TDateTime CountingOn(TDateTime time) { return time < 0 ? double(Trunc(time)) + std::fabs(Frac(time)) : time; }

bool WithinSection(TDateTime time, bool from, TDateTime fromDate, TDateTime fromTime, bool to, TDateTime toDate,
                   TDateTime toTime)
{
    const int64 t = InMilliseconds(CountingOn(time));
    if (from && t < Bound(fromDate, fromTime))
        return false;
    return !(to && t > Bound(toDate, toTime));
}

// The number in the unit as bytes, by the size-unit combo's own conversion;
// an index outside the units chooses none, which takes the number as bytes.
// One combo per thread: making one per file would cost more than the test.
double BoundInBytes(int32 number, int32 unitIndex)
{
    thread_local TbwComboBoxSizeUnit units(nullptr);
    units.SetItemIndex(unitIndex);
    return units.ToBytes(number);
}
} // namespace

bool AnyFilterOn(const TSearchFilters &f)
{
    return f.CreationTime || f.LastAccessTime || f.TimeStamp || f.MinimunFileSize || f.MaximunFileSize;
}

bool MatchesFilters(const TSearchRec &entry, const TSearchFilters &f)
{
    if (f.CreationTime
        && !WithinSection(entry.CreationTime, f.CreationTimeFrom, f.CreationTimeFromDate, f.CreationTimeFromTime,
                          f.CreationTimeTo, f.CreationTimeToDate, f.CreationTimeToTime))
        return false;
    if (f.LastAccessTime
        && !WithinSection(entry.LastAccessTime, f.LastAccessTimeFrom, f.LastAccessTimeFromDate,
                          f.LastAccessTimeFromTime, f.LastAccessTimeTo, f.LastAccessTimeToDate,
                          f.LastAccessTimeToTime))
        return false;
    if (f.TimeStamp
        && !WithinSection(entry.TimeStamp, f.TimeStampFrom, f.TimeStampFromDate, f.TimeStampFromTime,
                          f.TimeStampTo, f.TimeStampToDate, f.TimeStampToTime))
        return false;
    // A 64-bit size against a double: compared as long double, so sizes
    // above 2^53 keep every bit.
    const long double size = entry.Size;
    if (f.MinimunFileSize && size < (long double)BoundInBytes(f.MinimunSize, f.MinimunSizeUnit))
        return false;
    return !(f.MaximunFileSize && size > (long double)BoundInBytes(f.MaximunSize, f.MaximunSizeUnit));
}
