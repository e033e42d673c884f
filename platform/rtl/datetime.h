#pragma once
// Date and time values of the run-time layer and the regional formats in
// which numbers and dates are written.
#include "platform/rtl/types.h"

// The regional separators and formats. In the format texts "/" and ":" stand
// for DateSeparator and TimeSeparator (see FormatDateTime).
struct TFormatSettings {
    WideChar DecimalSeparator = u'.';
    WideChar ThousandSeparator = u',';
    WideChar DateSeparator = u'/';
    WideChar TimeSeparator = u':';
    String ShortDateFormat;
    String LongTimeFormat;
    String TimeAMString;
    String TimePMString;

    // The settings of the user's locale.
    static TFormatSettings Create();
    // The settings of a named locale such as "en-US" or "de_DE". The short
    // date always has a four-digit year and the long time has hours, minutes
    // and seconds (en-US: "M/d/yyyy" and "h:nn:ss AMPM").
    static TFormatSettings Create(const String &localeName);
};

// The settings in force; filled from the user's locale at start. Read by
// every thread, so it is replaced only while no other thread formats.
extern TFormatSettings FormatSettings;

// Seconds since the Unix epoch (with nanoseconds) as a local TDateTime.
TDateTime UnixTimeToLocalDateTime(int64 seconds, int32 nanoseconds);

// The local date and time, its date alone and its time of day alone.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// The whole part (toward zero) and the fraction of a number.
int64 Trunc(double value);
double Frac(double value);

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(uint16 year, uint16 month, uint16 day);
TDateTime EncodeTime(uint16 hour, uint16 minute, uint16 second, uint16 millisecond);
void DecodeDate(TDateTime value, uint16 &year, uint16 &month, uint16 &day);
void DecodeTime(TDateTime value, uint16 &hour, uint16 &minute, uint16 &second, uint16 &millisecond);

// Writes a date-time by a format of (letters in either case):
//   d dd  day          m mm  month        yy yyyy  year
//   h hh  hour         n nn  minute       s ss     second     z zzz  millisecond
//   AM/PM am/pm A/P a/p  the half of the day as written; AMPM  TimeAMString or
//   TimePMString. Any of these makes the hours run from 1 to 12.
//   /  DateSeparator   :  TimeSeparator   '...' or "..."  literal text
// Every other character is copied.
String FormatDateTime(const String &format, TDateTime value);

// The short date and long time form of FormatSettings, and back. Reading
// takes the day, month and year in the order of ShortDateFormat, with an
// optional time of hours, minutes, optional seconds and optional AM/PM;
// StrToDateTime raises EConvertError for other text.
String DateTimeToStr(TDateTime value);
TDateTime StrToDateTime(const String &text);
TDateTime StrToDateTimeDef(const String &text, TDateTime defaultValue);
