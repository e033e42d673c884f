#pragma once
// The date and size filters of a search: a plain record of values copied by
// value, and the test that a directory entry passes them.
#include "platform/rtl/findfile.h"
#include "platform/rtl/types.h"

struct TSearchFilters {
    bool CreationTime = false;
    bool CreationTimeFrom = false;
    TDateTime CreationTimeFromDate = 0;
    TDateTime CreationTimeFromTime = 0;
    bool CreationTimeTo = false;
    TDateTime CreationTimeToDate = 0;
    TDateTime CreationTimeToTime = 0;

    bool LastAccessTime = false;
    bool LastAccessTimeFrom = false;
    TDateTime LastAccessTimeFromDate = 0;
    TDateTime LastAccessTimeFromTime = 0;
    bool LastAccessTimeTo = false;
    TDateTime LastAccessTimeToDate = 0;
    TDateTime LastAccessTimeToTime = 0;

    bool TimeStamp = false;
    bool TimeStampFrom = false;
    TDateTime TimeStampFromDate = 0;
    TDateTime TimeStampFromTime = 0;
    bool TimeStampTo = false;
    TDateTime TimeStampToDate = 0;
    TDateTime TimeStampToTime = 0;

    bool MinimunFileSize = false;
    int32 MinimunSize = 0;
    int32 MinimunSizeUnit = 0; // 0 "Byte" to 8 "Yottabyte (YB)"; -1 no unit: bytes
    bool MaximunFileSize = false;
    int32 MaximunSize = 0;
    int32 MaximunSizeUnit = 0;

    // Every section and size check off.
    TSearchFilters() = default;
    TSearchFilters(bool creationTime, bool creationTimeFrom, TDateTime creationTimeFromDate,
                   TDateTime creationTimeFromTime, bool creationTimeTo, TDateTime creationTimeToDate,
                   TDateTime creationTimeToTime, bool lastAccessTime, bool lastAccessTimeFrom,
                   TDateTime lastAccessTimeFromDate, TDateTime lastAccessTimeFromTime, bool lastAccessTimeTo,
                   TDateTime lastAccessTimeToDate, TDateTime lastAccessTimeToTime, bool timeStamp,
                   bool timeStampFrom, TDateTime timeStampFromDate, TDateTime timeStampFromTime,
                   bool timeStampTo, TDateTime timeStampToDate, TDateTime timeStampToTime, bool minimunFileSize,
                   int32 minimunSize, int32 minimunSizeUnit, bool maximunFileSize, int32 maximunSize,
                   int32 maximunSizeUnit);
};

// A size number box's value as the record's 32-bit number: truncated toward
// zero and saturated at the 32-bit bounds, so a value beyond 2,147,483,647
// stays the largest bound rather than wrapping round to a negative one.
int32 SizeNumberToInt32(double value);

// True when the entry's times lie within the bounds of every section that
// is on and its size within the size bounds that are on, all inclusive.
// Changes nothing; any thread.
bool MatchesFilters(const TSearchRec &entry, const TSearchFilters &filters);
// True when a section or a size check is on, so that MatchesFilters looks
// at the entry at all.
bool AnyFilterOn(const TSearchFilters &filters);
