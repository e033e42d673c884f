#include <gtest/gtest.h>

#include <QDate>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

#include <cmath>
#include <ctime>

namespace {
std::string utf8(const String &s) { return s.toStdString(); }

class DateTime : public ::testing::Test {
protected:
    // A fixed locale makes the expected texts independent of the machine's own settings.
    void SetUp() override { FormatSettings = TFormatSettings::Create(QStringLiteral("en-US")); }
    void TearDown() override { FormatSettings = FSaved; }

    // Adding the time is right only from day 0 on. For earlier dates the fraction counts away from
    // zero and has to be subtracted, as one parsing case does by hand.
    static TDateTime at(uint16 y, uint16 mo, uint16 d, uint16 h = 0, uint16 mi = 0, uint16 s = 0, uint16 ms = 0)
    {
        return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
    }

private:
    // Initialised when the fixture is constructed, which is before SetUp replaces the global
    // settings.
    TFormatSettings FSaved = FormatSettings;
};

TEST_F(DateTime, SettingsFollowTheLocale)
{
    // Formats keep "/" and ":" whatever the locale uses, and the real characters are in the
    // separator fields. German dates thus have the format dd/MM/yyyy with a dot as separator.
    const struct {
        const char *locale;
        const char *shortDate;
        char16_t dateSeparator;
        const char *longTime;
        char16_t timeSeparator;
        char16_t decimal;
        char16_t thousands;
    } cases[] = {
        {"en-US", "M/d/yyyy", u'/', "h:nn:ss AMPM", u':', u'.', u','},
        {"de-DE", "dd/MM/yyyy", u'.', "hh:nn:ss", u':', u',', u'.'}, // the locale's "yy" is widened
        {"en-GB", "dd/MM/yyyy", u'/', "hh:nn:ss", u':', u'.', u','},
        {"fi-FI", "d/M/yyyy", u'.', "h:nn:ss", u'.', u',', u'\u00a0'},
    };
    for (const auto &c : cases) {
        const TFormatSettings s = TFormatSettings::Create(QString::fromUtf8(c.locale));
        EXPECT_EQ(utf8(s.ShortDateFormat), c.shortDate) << c.locale;
        EXPECT_EQ(s.DateSeparator, c.dateSeparator) << c.locale;
        EXPECT_EQ(utf8(s.LongTimeFormat), c.longTime) << c.locale;
        EXPECT_EQ(s.TimeSeparator, c.timeSeparator) << c.locale;
        EXPECT_EQ(s.DecimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(s.ThousandSeparator, c.thousands) << c.locale;
    }
    EXPECT_EQ(FormatSettings.TimeAMString, "AM");
    EXPECT_EQ(FormatSettings.TimePMString, "PM");
}

TEST_F(DateTime, EncodeDateCountsDaysFrom30December1899)
{
    // Whole days are exact in a double, so they are compared exactly; times are fractions and get
    // a tolerance. The day before day 0 is -1.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
    EXPECT_EQ(EncodeDate(2024, 2, 29), 45351.0);
    EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_DOUBLE_EQ(EncodeTime(0, 0, 1, 500), 1.5 / 86400);
}

TEST_F(DateTime, EncodeRaisesForDatesAndTimesThatDoNotExist)
{
    // Years run from 1 to 9999, and 29 February needs a leap year, which 2023 is not.
    const uint16 badDates[][3] = {{2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1}, {2024, 1, 0}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1}};
    for (const auto &d : badDates)
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError) << d[0] << "-" << d[1] << "-" << d[2];
    // Each row puts one field a single step past its largest value: 23 hours, 59 minutes, 59
    // seconds, 999 milliseconds.
    const uint16 badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto &t : badTimes)
        EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError) << t[0] << ":" << t[1] << ":" << t[2];
}

TEST_F(DateTime, DecodeGivesBackWhatWasEncoded)
{
    // Most of these times have no exact fraction, so decoding must round to the nearest
    // millisecond; cutting off could lose one. The year 9999 has the largest day number and so
    // leaves the fewest bits for the time.
    const uint16 cases[][7] = {
        {1899, 12, 30, 0, 0, 0, 0}, {1900, 2, 28, 23, 59, 59, 999}, {1970, 1, 1, 0, 0, 0, 1},
        {2024, 2, 29, 12, 30, 15, 250}, {2024, 12, 31, 23, 59, 59, 999}, {9999, 12, 31, 1, 2, 3, 4},
    };
    for (const auto &c : cases) {
        uint16 y, mo, d, h, mi, s, ms;
        const TDateTime value = at(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
        DecodeDate(value, y, mo, d);
        DecodeTime(value, h, mi, s, ms);
        const uint16 decoded[7] = {y, mo, d, h, mi, s, ms};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(decoded[i], c[i]) << "field " << i << " of " << c[0] << "-" << c[1] << "-" << c[2];
    }
}

// Every day from 1 January of year 1 to 31 December 9999 decodes as the
// Gregorian calendar gives it (QDate as the reference), leap centuries and
// the first and last day included.
TEST_F(DateTime, DecodeDateAgreesWithTheGregorianCalendarOnEveryDay)
{
    const QDate dayZero(1899, 12, 30);
    const int64 first = dayZero.daysTo(QDate(1, 1, 1));
    const int64 last = dayZero.daysTo(QDate(9999, 12, 31));
    ASSERT_EQ(first, -693593);
    int mismatches = 0;
    for (int64 day = first; day <= last && mismatches < 5; ++day) {
        const QDate expected = dayZero.addDays(day);
        uint16 y, mo, d;
        DecodeDate(double(day), y, mo, d);
        if (y != expected.year() || mo != expected.month() || d != expected.day()) {
            ++mismatches;
            ADD_FAILURE() << "day " << day << ": " << y << "-" << mo << "-" << d << ", expected "
                          << expected.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST_F(DateTime, DecodeRoundsToMillisecondsAndTakesTheTimeBefore1899AsPositive)
{
    uint16 y, mo, d, h, mi, s, ms;
    // Half a millisecond before midnight rounds into the next day.
    DecodeDate(EncodeDate(2024, 3, 5) + (86400000 - 0.4) / 86400000, y, mo, d);
    // The value is 0.4 ms short of midnight. Its time rounds to a full day, which must carry into
    // the date, or date and time would not fit together.
    EXPECT_EQ(d, 6);
    // The whole part, -1, is 29 December, and the fraction 0.25 counts forward from its midnight
    // to 6:00. Plain arithmetic would give 18:00 on the 28th.
    DecodeDate(-1.25, y, mo, d);
    DecodeTime(-1.25, h, mi, s, ms);
    EXPECT_EQ(y, 1899);
    EXPECT_EQ(mo, 12);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
}

TEST_F(DateTime, TruncAndFracSplitTowardZero)
{
    EXPECT_EQ(Trunc(2.75), 2);
    // Rounding down would give -3. Frac keeps the sign, so the two parts still add up to the
    // value.
    EXPECT_EQ(Trunc(-2.75), -2);
    EXPECT_EQ(Trunc(45356.999), 45356);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
}

TEST_F(DateTime, NowIsTheLocalClock)
{
    const TDateTime before = UnixTimeToLocalDateTime(std::time(nullptr), 0);
    const TDateTime now = Now();
    // std::time counts whole seconds while Now() may hold a fraction of one, so the upper bound
    // needs the extra second.
    const TDateTime after = UnixTimeToLocalDateTime(std::time(nullptr) + 1, 0);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(Date(), std::floor(Date()));
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
}

TEST_F(DateTime, FormatDateTimeWritesEachSpecifier)
{
    // All fields but the year and hour have a leading zero when padded, which tells "m" from "mm"
    // and "z" from "zzz".
    const TDateTime afternoon = at(2024, 3, 5, 14, 7, 9, 45);
    // Letters work in either case; months are m and minutes n. An AM/PM marker anywhere switches
    // the hour to twelve hours, so 14 becomes 2 and both 0 and 12 become 12. Quoted text is copied
    // as it is. Milliseconds are not rounded into the seconds: 10:00:00.999 stays 10:00:00.
    const struct {
        const char *format;
        TDateTime value;
        const char *expected;
    } cases[] = {
        {"mm/dd/yyyy HH:nn:ss", afternoon, "03/05/2024 14:07:09"},
        {"m/d/yy h:n:s", afternoon, "3/5/24 14:7:9"},
        {"MM/DD/YYYY hh:NN:SS", afternoon, "03/05/2024 14:07:09"},
        {"z zzz", afternoon, "45 045"},
        {"yyyy-mm-dd", afternoon, "2024-03-05"},
        {"h:nn AM/PM", afternoon, "2:07 PM"},
        {"hh am/pm", afternoon, "02 pm"},
        {"h a/p", afternoon, "2 p"},
        {"h AMPM", afternoon, "2 PM"},
        {"h AM/PM", at(2024, 3, 5), "12 AM"},
        {"h AM/PM", at(2024, 3, 5, 12), "12 PM"},
        {"h:nn", at(2024, 3, 5, 0, 5), "0:05"},
        {"'mm' mm \"dd\" dd", afternoon, "mm 03 dd 05"},
        {"'at h'", afternoon, "at h"},
        {"hh:nn:ss", at(2024, 3, 5, 10, 0, 0, 999), "10:00:00"},
        {"mm/dd/yyyy", at(1, 1, 1), "01/01/0001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8(FormatDateTime(QString::fromUtf8(c.format), c.value)), c.expected) << c.format;

    // A slash or colon in a format stands for the separator of the settings, except inside quotes,
    // where the slash stays.
    FormatSettings.DateSeparator = u'.';
    FormatSettings.TimeSeparator = u'-';
    EXPECT_EQ(FormatDateTime("mm/dd/yyyy HH:nn:ss", afternoon), "03.05.2024 14-07-09");
    EXPECT_EQ(FormatDateTime("'a/b' ", afternoon), "a/b ");
}

TEST_F(DateTime, DateTimeToStrUsesShortDateAndLongTime)
{
    EXPECT_EQ(DateTimeToStr(at(2024, 3, 5, 14, 7, 9)), "3/5/2024 2:07:09 PM");
    // A value without a time still gets its midnight written out.
    EXPECT_EQ(DateTimeToStr(at(2024, 11, 23)), "11/23/2024 12:00:00 AM");
    FormatSettings = TFormatSettings::Create(QStringLiteral("de-DE"));
    EXPECT_EQ(DateTimeToStr(at(2024, 3, 5, 14, 7, 9)), "05.03.2024 14:07:09");
}

TEST_F(DateTime, StrToDateTimeReadsTheShortDateAndLongTime)
{
    // Parsing is looser than writing: extra spaces, leading zeros, a 24-hour time without a
    // marker, and missing seconds or a missing time are all accepted, and the year 24 means 2024.
    // In the last row the date is -363, so 6:00 gives -363.25.
    const struct {
        const char *text;
        TDateTime expected;
    } cases[] = {
        {"3/5/2024 2:07:09 PM", at(2024, 3, 5, 14, 7, 9)},
        {"  03/05/2024   14:07:09  ", at(2024, 3, 5, 14, 7, 9)},
        {"3/5/2024 14:07", at(2024, 3, 5, 14, 7)},
        {"3/5/2024", at(2024, 3, 5)},
        {"3/5/2024 12:00:00 AM", at(2024, 3, 5)},
        {"3/5/2024 12:30 pm", at(2024, 3, 5, 12, 30)},
        {"2/29/2024 11:59:59 PM", at(2024, 2, 29, 23, 59, 59)},
        {"3/5/24", at(2024, 3, 5)},
        {"1/1/1899 6:00", EncodeDate(1899, 1, 1) - 0.25},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_DOUBLE_EQ(StrToDateTimeDef(QString::fromUtf8(c.text), -1), c.expected) << c.text;
    }
}

TEST_F(DateTime, StrToDateTimeRejectsOtherText)
{
    // Once there is a time it needs minutes, and a trailing colon needs digits after it. An hour
    // of 13 does not go with PM, text left over at the end is an error, and a year with too many
    // digits must fail rather than overflow.
    const char *bad[] = {
        "", "abc", "3/5", "3-5-2024", "13/1/2024", "2/30/2024", "0/1/2024", "3/5/2024 25:00",
        "3/5/2024 1:60", "3/5/2024 1:00:60", "3/5/2024 13:00 PM", "3/5/2024 2:07:09 PM x",
        "3/5/2024 2", "3/5/2024 2:", "3/5/2024 2:07:", "3/5/2024 AM", "3/5/2024x", "3/5/12345678901",
    };
    for (const char *text : bad) {
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(text)), EConvertError) << text;
        // The fallback is a fraction no row could produce, so getting it back shows that the parse
        // failed.
        EXPECT_EQ(StrToDateTimeDef(QString::fromUtf8(text), -7.5), -7.5) << text;
    }
}

TEST_F(DateTime, DateTimeTextReadsBackInEveryLocale)
{
    const char *locales[] = {"en-US", "de-DE", "en-GB", "fr-FR", "fi-FI", "nl-NL", "ja-JP", "ko-KR",
                             "zh-CN", "ar-EG", "bg-BG", "hi-IN", "C"};
    // Evening, midnight and the hour after noon cover the twelve-hour cases. On 2 January a
    // swapped day and month would still be a valid date, so only the comparison of values can
    // reveal it.
    const TDateTime values[] = {at(2024, 11, 23, 21, 5, 7), at(2024, 1, 2, 0, 0, 0), at(1999, 12, 31, 12, 59, 1)};
    for (const char *locale : locales) {
        FormatSettings = TFormatSettings::Create(QString::fromUtf8(locale));
        for (const TDateTime value : values) {
            const String text = DateTimeToStr(value);
            // The fallback -1 is none of the values, so text that cannot be read fails the
            // comparison and the remaining locales are still tried.
            EXPECT_DOUBLE_EQ(StrToDateTimeDef(text, -1), value) << locale << ": " << utf8(text);
        }
    }
}
} // namespace
