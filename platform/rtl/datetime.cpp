/*
 * Turns day counts held as doubles into calendar fields and text, and reads such text back. A
 * locale's Qt patterns are cut into pieces and reduced to one short date and one long time format,
 * which FormatSettings holds together with the separators. FormatDateTime walks a format and
 * writes fields taken from DecodeDate and DecodeTime; StrToDateTime scans text in the field order
 * of the same ShortDateFormat. Below day 0 the time of day is subtracted from the day number, so
 * values are taken apart and put together through splitDateTime and joinDateTime. FormatSettings
 * is read without a lock and must be filled before text is written or read.
 */
#include "platform/rtl/datetime.h"

#include <QDate>
#include <QVarLengthArray>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace {
constexpr double UnixEpochDays = 25569.0; // 1 January 1970 in TDateTime days
constexpr double SecondsPerDay = 86400.0;
constexpr int64 MsPerDay = 86400000;
constexpr int64 JulianDayOfDayZero = 2415019; // 30 December 1899
constexpr int64 FirstDayOfYearOne = -693593;   // 1 January of year 1
constexpr int TwoDigitYearWindow = 50;       // a two-digit year reads as one from 50 years ago on

// ---- the settings of a locale ----------------------------------------------

// One piece of a Qt date or time pattern: a run of one letter, or literal text.
struct PatternPiece {
    QChar letter; // null for literal text
    int count = 0;
    String text;
};

// ASCII letters alone are fields. A letter such as U+5E74, which stands after the year in some
// patterns, is literal text.
bool isPatternLetter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

// Literal characters that follow each other join one piece, quoted or not, so two fields have at
// most one literal piece between them: "d. MMMM yyyy" gives d, ". ", MMMM, " ", yyyy.
std::vector<PatternPiece> splitPattern(const String &pattern)
{
    std::vector<PatternPiece> pieces;
    const auto addLiteral = [&](QChar c) {
        if (pieces.empty() || !pieces.back().letter.isNull())
            pieces.push_back({QChar(), 0, String()});
        pieces.back().text += c;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') { // quoted text, with '' for the quote itself
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            // An unclosed quote runs to the end of the pattern; i then passes the size and the
            // loop ends.
            const qsizetype end = close < 0 ? pattern.size() : close;
            for (QChar q : QStringView(pattern).mid(i + 1, end - i - 1))
                addLiteral(q);
            if (end == i + 1 && close >= 0)
                addLiteral(c);
            i = end + 1;
        } else if (isPatternLetter(c)) {
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            pieces.push_back({c, int(end - i), String()});
            i = end;
        } else {
            addLiteral(c);
            ++i;
        }
    }
    return pieces;
}

// The one punctuation character between two fields of a pattern, or the
// fallback when the locale puts none, a letter, a space or several there.
WideChar separatorBetween(const std::vector<PatternPiece> &pieces, std::size_t from, WideChar fallback)
{
    for (std::size_t i = from + 1; i < pieces.size() && pieces[i].letter.isNull(); ++i) {
        // Invisible format characters, such as the direction marks of right-to-left locales, and
        // blanks do not count, so ". " still gives the full stop.
        String visible;
        for (QChar c : pieces[i].text)
            if (c.category() != QChar::Other_Format && !c.isSpace())
                visible += c;
        if (visible.size() == 1 && (visible[0].isPunct() || visible[0].isSymbol()))
            return visible[0].unicode();
    }
    return fallback;
}

// Keeps the locale's order of day, month and year and drops the rest, such as weekday names (three
// or more d). Month names become numbers, since scanDate reads only digits: "dd.MM.yy" gives
// "dd/MM/yyyy" with the separator ".", and the slash stands for that separator.
void setDateFormat(TFormatSettings &settings, const String &pattern)
{
    const std::vector<PatternPiece> pieces = splitPattern(pattern);
    String format;
    std::size_t firstField = pieces.size();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PatternPiece &p = pieces[i];
        String field;
        if (p.letter == u'd' && p.count <= 2)
            field = p.count == 1 ? QStringLiteral("d") : QStringLiteral("dd");
        else if (p.letter == u'M')
            field = p.count == 1 ? QStringLiteral("M") : QStringLiteral("MM");
        else if (p.letter == u'y')
            field = QStringLiteral("yyyy"); // never two digits: the century would be lost
        if (field.isEmpty())
            continue;
        // firstField equals pieces.size() until a field is found; afterwards it marks where the
        // search for the separator starts.
        if (firstField == pieces.size())
            firstField = i;
        else
            format += u'/';
        format += field;
    }
    // Two slashes mean three fields. Otherwise format and separator fall back together, so that
    // they still belong to each other.
    const bool complete = format.count(u'/') == 2;
    settings.ShortDateFormat = complete ? format : QStringLiteral("M/d/yyyy");
    settings.DateSeparator = complete ? separatorBetween(pieces, firstField, u'/') : u'/';
}

// Sets LongTimeFormat and TimeSeparator; TimeAMString and TimePMString must
// be set, since without them the hours run from 0 to 23.
void setTimeFormat(TFormatSettings &settings, const String &pattern)
{
    const std::vector<PatternPiece> pieces = splitPattern(pattern);
    // Gives the index of the first matching piece, or pieces.size() when there is none.
    const auto find = [&](auto test) {
        return std::size_t(std::find_if(pieces.begin(), pieces.end(), test) - pieces.begin());
    };
    const std::size_t hour = find([](const PatternPiece &p) { return p.letter.toLower() == u'h'; });
    const std::size_t halfDay = find([](const PatternPiece &p) { return p.letter.toLower() == u'a'; });
    if (hour == pieces.size()) {
        settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
        settings.TimeSeparator = u':';
        return;
    }
    // Minutes and seconds are written even if the pattern lacks them; only the width of the hour
    // comes from the locale.
    String format = pieces[hour].count == 1 ? QStringLiteral("h:nn:ss") : QStringLiteral("hh:nn:ss");
    const bool halfDayNames = !settings.TimeAMString.isEmpty() && !settings.TimePMString.isEmpty();
    // In Qt patterns "H" counts to 23 even beside an AM/PM mark, so only "h" takes the marker. The
    // marker keeps its side of the hour: "h:mm:ss AP" gives "h:nn:ss AMPM", and "AP h:mm:ss" gives
    // "AMPM h:nn:ss".
    if (pieces[hour].letter == u'h' && halfDay < pieces.size() && halfDayNames)
        format = halfDay < hour ? QStringLiteral("AMPM ") + format : format + QStringLiteral(" AMPM");
    settings.LongTimeFormat = format;
    settings.TimeSeparator = separatorBetween(pieces, hour, u':');
}

// The separators are single UTF-16 units, so a longer locale text gives its first unit. A locale
// without digit grouping gets a null ThousandSeparator.
TFormatSettings settingsOf(const QLocale &locale)
{
    TFormatSettings settings;
    const String decimal = locale.decimalPoint();
    const String group = locale.groupSeparator();
    settings.DecimalSeparator = decimal.isEmpty() ? u'.' : decimal[0].unicode();
    settings.ThousandSeparator = group.isEmpty() ? u'\0' : group[0].unicode();
    settings.TimeAMString = locale.amText();
    settings.TimePMString = locale.pmText();
    setDateFormat(settings, locale.dateFormat(QLocale::ShortFormat));
    setTimeFormat(settings, locale.timeFormat(QLocale::LongFormat));
    return settings;
}

// ---- days and milliseconds ------------------------------------------------

// A TDateTime as its day number and the milliseconds into that day. The time
// of day is the fraction's absolute value, also before 30 December 1899.
struct DayAndTime {
    int64 day;
    // From 0 to MsPerDay - 1; splitDateTime carries a full day over into day.
    int64 ms;
};

// Trunc goes toward zero and the fraction loses its sign, so -1.25 is day -1 at 06:00 (21600000
// ms). On day 0 the sign makes no difference: 0.25 and -0.25 are the same moment.
DayAndTime splitDateTime(TDateTime value)
{
    int64 day = Trunc(value);
    int64 ms = std::llround(std::fabs(value - double(day)) * double(MsPerDay));
    // A fraction within half a millisecond of the next day rounds up to a full day. The carry goes
    // forward in the calendar for negative values too: just past -2 the day is -1, late in the
    // evening, and it becomes day 0 at 00:00.
    if (ms == MsPerDay) {
        ms = 0;
        ++day;
    }
    return {day, ms};
}

// Expects a whole date and a time from 0 up to but not including 1. Day -1 at 06:00 is -1.25;
// adding would give -0.75, which reads as 18:00 on day 0.
TDateTime joinDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

// ---- FormatDateTime -------------------------------------------------------

bool startsWithAt(const String &text, qsizetype at, const char16_t *word)
{
    // Every word starts with a lower-case ASCII letter; an ASCII character
    // that is not that letter in either case is told at once.
    const char16_t first = text[at].unicode();
    if (first < 0x80 && (first | 0x20) != word[0])
        return false;
    return QStringView(text).mid(at).startsWith(QStringView(word), Qt::CaseInsensitive);
}

// QChar::toLower, with ASCII told at once.
char16_t lowerCase(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit >= 0x80)
        return c.toLower().unicode();
    return unit >= u'A' && unit <= u'Z' ? unit + 32 : unit;
}

bool isQuote(QChar c) { return c == u'\'' || c == u'"'; }

// The text of the literal that opens at `open`, up to its closing quote or
// the end; `open` moves past it.
QStringView quotedText(const String &format, qsizetype &open)
{
    // Only the character that opened the literal closes it, so an apostrophe can stand between
    // double quotes.
    const qsizetype close = format.indexOf(format[open], open + 1);
    const qsizetype end = close < 0 ? format.size() : close;
    const QStringView text = QStringView(format).mid(open + 1, end - open - 1);
    // An unclosed literal has end at the size already; the minimum keeps the position from passing
    // it. The returned view points into format and is valid only as long as that text.
    open = std::min(end + 1, format.size());
    return text;
}

// The marker may stand after the hours, so FormatDateTime has to know of it before it writes the
// first field. Quoted text is skipped: 'ampm' in quotes does not switch to twelve hours.
bool hasHalfDay(const String &format)
{
    for (qsizetype i = 0; i < format.size();) {
        if (isQuote(format[i])) {
            quotedText(format, i);
            continue;
        }
        if (startsWithAt(format, i, u"am/pm") || startsWithAt(format, i, u"a/p") ||
            startsWithAt(format, i, u"ampm"))
            return true;
        ++i;
    }
    return false;
}

// The text being formatted: a search formats three times for every file it
// lists, so the characters gather here and become a string once.
using FormattedText = QVarLengthArray<QChar, 64>;

void append(FormattedText &result, QStringView text)
{
    result.append(text.data(), text.size());
}

// Appends the number with zeros in front up to width digits; the numbers of
// a date and a time are never negative.
void appendPadded(FormattedText &result, int64 number, int width)
{
    char digits[20];
    int count = 0;
    // The digits come out lowest first and are written backwards. The loop runs at least once, so
    // 0 gives "0", and width only adds zeros: 7 with width 2 gives "07", 123 stays "123".
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int i = count; i < width; ++i)
        result.append(u'0');
    while (count > 0)
        result.append(QLatin1Char(digits[--count]));
}

// ---- StrToDateTime --------------------------------------------------------

class TextScanner {
public:
    explicit TextScanner(const String &text) : FText(text) {}

    bool atEnd() const { return FPos == FText.size(); }

    // Every unit up to 32 is a blank, control characters included; a no-break space is not. The
    // result tells tryStrToDateTime whether anything separated the date from the time.
    bool skipBlanks()
    {
        const qsizetype start = FPos;
        while (FPos < FText.size() && FText[FPos].unicode() <= 32)
            ++FPos;
        return FPos > start;
    }

    bool accept(QChar c)
    {
        if (FPos == FText.size() || FText[FPos] != c)
            return false;
        ++FPos;
        return true;
    }

    // An empty word never matches. Without that test a locale with no AM text would find its
    // marker in front of every time.
    bool acceptWord(const String &word)
    {
        if (word.isEmpty() || !QStringView(FText).mid(FPos).startsWith(word, Qt::CaseInsensitive))
            return false;
        FPos += word.size();
        return true;
    }

    // Takes ASCII digits only and needs at least one. It stops at the tenth digit, because nine
    // always fit in an int. After a failure the position may have moved, so callers give up
    // instead of trying something else. digits counts leading zeros too, which lets scanDate tell
    // "05" from "0005".
    bool number(int &value, int &digits)
    {
        value = 0;
        digits = 0;
        for (; FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9'; ++FPos, ++digits) {
            if (digits == 9)
                return false;
            value = value * 10 + (FText[FPos].unicode() - '0');
        }
        return digits > 0;
    }

    bool number(int &value)
    {
        int digits = 0;
        return number(value, digits);
    }

private:
    // A reference, so the text must outlive the scanner.
    const String &FText;
    qsizetype FPos = 0;
};

int withCentury(int twoDigitYear)
{
    // The window is the hundred years from the threshold on. In 2025 the threshold is 1975: 75
    // gives 1975, while 74 first gives 1974, which lies before it, and becomes 2074.
    const int threshold = QDate::currentDate().year() - TwoDigitYearWindow;
    const int year = threshold / 100 * 100 + twoDigitYear;
    return year < threshold ? year + 100 : year;
}

// Sets date only on success. Three numbers with the separator between them are required, whatever
// the widths in the format.
bool scanDate(TextScanner &scanner, TDateTime &date)
{
    const String &format = FormatSettings.ShortDateFormat;
    const QChar separator(FormatSettings.DateSeparator);
    std::array<std::pair<qsizetype, char16_t>, 3> order = {
        {{format.indexOf(u'd', 0, Qt::CaseInsensitive), u'd'},
         {format.indexOf(u'm', 0, Qt::CaseInsensitive), u'm'},
         {format.indexOf(u'y', 0, Qt::CaseInsensitive), u'y'}}};
    // A letter the format lacks has position -1, which as an unsigned number is the largest and
    // sorts last; equal positions keep the order d, m, y. "M/d/yyyy" has m at 0, d at 2 and y at
    // 4, so the month is read first.
    std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return uint64(a.first) < uint64(b.first); });

    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        int value = 0, digits = 0;
        if ((i > 0 && !scanner.accept(separator)) || !scanner.number(value, digits))
            return false;
        if (order[i].second == u'd')
            day = value;
        else if (order[i].second == u'm')
            month = value;
        else
            year = digits <= 2 ? withCentury(value) : value;
    }
    // QDate refuses days that do not exist, such as 31 April; the year range is the one EncodeDate
    // accepts.
    const QDate parsed(year, month, day);
    if (!parsed.isValid() || year < 1 || year > 9999)
        return false;
    // 1 January 1970 is Julian day 2440588, less 2415019 gives 25569.
    date = double(parsed.toJulianDay() - JulianDayOfDayZero);
    return true;
}

// 0 for none, 1 for the first half of the day, 2 for the second.
int scanHalfDay(TextScanner &scanner)
{
    // The English words are accepted under every locale, after the locale's own. When nothing
    // matches, the position stays where it was.
    if (scanner.acceptWord(FormatSettings.TimeAMString) || scanner.acceptWord(QStringLiteral("AM")))
        return 1;
    if (scanner.acceptWord(FormatSettings.TimePMString) || scanner.acceptWord(QStringLiteral("PM")))
        return 2;
    return 0;
}

bool scanTime(TextScanner &scanner, TDateTime &time)
{
    const QChar separator(FormatSettings.TimeSeparator);
    // The marker may stand before or after the time; the second look is taken only if the first
    // found none.
    int halfDay = scanHalfDay(scanner);
    scanner.skipBlanks();
    int hour = 0, minute = 0, second = 0;
    if (!scanner.number(hour) || !scanner.accept(separator) || !scanner.number(minute))
        return false;
    // Seconds may be left out, but a separator after the minutes must be followed by them: "10:30"
    // is read, "10:30:" is refused.
    if (scanner.accept(separator) && !scanner.number(second))
        return false;
    scanner.skipBlanks();
    if (halfDay == 0)
        halfDay = scanHalfDay(scanner);
    if (halfDay != 0) {
        if (hour > 12)
            return false;
        // The remainder turns 12 into 0 before the half day is added, so 12 AM is hour 0, 12 PM is
        // hour 12 and 1 PM is hour 13.
        hour = hour % 12 + (halfDay == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    time = double(hour * 3600 + minute * 60 + second) / SecondsPerDay;
    return true;
}

// Leaves value untouched on failure, which lets StrToDateTimeDef fall back to its default.
bool tryStrToDateTime(const String &text, TDateTime &value)
{
    TextScanner scanner(text);
    scanner.skipBlanks();
    TDateTime date = 0;
    if (!scanDate(scanner, date))
        return false;
    TDateTime time = 0;
    // A time is looked for only after at least one blank. Blanks at the end are allowed, and any
    // other remaining text makes the whole reading fail.
    if (scanner.skipBlanks() && !scanner.atEnd() && !scanTime(scanner, time))
        return false;
    scanner.skipBlanks();
    if (!scanner.atEnd())
        return false;
    value = joinDateTime(date, time);
    return true;
}
} // namespace

TFormatSettings TFormatSettings::Create() { return settingsOf(QLocale::system()); }

// A name QLocale does not know gives the C locale, not an error.
TFormatSettings TFormatSettings::Create(const String &localeName) { return settingsOf(QLocale(localeName)); }

// Filled during static initialisation, whose order between source files is not fixed, so a static
// initialiser elsewhere must not rely on it.
TFormatSettings FormatSettings = TFormatSettings::Create();

namespace {
// The offset from UTC at a moment. localtime_r takes a lock that every
// thread converting file times contends for, and files listed together
// mostly share their times: each thread keeps the offsets of the last few
// seconds it converted, for the zone TZ named then.
long utcOffsetAt(std::time_t t)
{
    struct TRecentOffsets {
        // Kept apart from Zone because an unset TZ and an empty one are different settings.
        bool ZoneSet = false;
        std::string Zone;
        std::array<std::pair<std::time_t, long>, 4> Offsets{};
        std::size_t Count = 0, Next = 0;
    };
    thread_local TRecentOffsets recent;
    const char *zone = std::getenv("TZ");
    if (recent.ZoneSet != (zone != nullptr) || (zone && recent.Zone != zone)) {
        recent.ZoneSet = zone != nullptr;
        recent.Zone = zone ? zone : "";
        recent.Count = 0;
    }
    for (std::size_t i = 0; i < recent.Count; ++i)
        if (recent.Offsets[i].first == t)
            return recent.Offsets[i].second;
    std::tm local{};
    localtime_r(&t, &local);
    recent.Offsets[recent.Next] = {t, local.tm_gmtoff};
    recent.Next = (recent.Next + 1) % recent.Offsets.size();
    recent.Count = std::min(recent.Count + 1, recent.Offsets.size());
    return local.tm_gmtoff;
}
} // namespace

TDateTime UnixTimeToLocalDateTime(int64 seconds, int32 nanoseconds)
{
    // The offset belongs to this moment, not to today, so a summer time stamp keeps its summer
    // hour when shown in winter.
    const double localSeconds = double(seconds) + double(utcOffsetAt(static_cast<std::time_t>(seconds)));
    // The integer division drops everything below a millisecond.
    const double milliseconds = double(nanoseconds / 1000000);
    const TDateTime days = UnixEpochDays + (localSeconds + milliseconds / 1000.0) / SecondsPerDay;
    if (days >= 0)
        return days;
    // Before day 0 the time of day counts back from the day's number.
    const double day = std::floor(days);
    // Here days still counts evenly through zero: -1.25 means 18:00 on day -2. The floor is -2 and
    // the rest 0.75, which join to -2.75.
    return joinDateTime(day, days - day);
}

TDateTime Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return UnixTimeToLocalDateTime(now.tv_sec, int32(now.tv_nsec));
}

// Date and Time each read the clock anew, so a pair of calls around midnight can belong to
// different days; take both parts from one Now() where they must agree.
TDateTime Date() { return double(Trunc(Now())); }

TDateTime Time() { return Frac(Now()); }

// The value must fit in an int64, since converting a larger double or a NaN is undefined.
int64 Trunc(double value) { return int64(std::trunc(value)); }

// Keeps the sign: -1.25 gives -0.25.
double Frac(double value) { return value - std::trunc(value); }

TDateTime EncodeDate(uint16 year, uint16 month, uint16 day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || year > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return double(date.toJulianDay() - JulianDayOfDayZero);
}

TDateTime EncodeTime(uint16 hour, uint16 minute, uint16 second, uint16 millisecond)
{
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // The largest time, 23:59:59.999, is 86399999 ms, so the result stays below 1 and can be
    // joined to a date.
    const int64 ms = ((int64(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return double(ms) / double(MsPerDay);
}

void DecodeDate(TDateTime value, uint16 &year, uint16 &month, uint16 &day)
{
    // Goes through the same rounding as DecodeTime. Otherwise a value a hair before midnight would
    // show the old date with the time 00:00.
    const int64 days = splitDateTime(value).day;
    // From 1 January of year 1 on, the Gregorian calendar by arithmetic
    // (days counted from 1 March of year 0, in 400-year eras); before it,
    // QDate's count of years, which has no year 0.
    if (days >= FirstDayOfYearOne) {
        // 306 days lie between 1 March of year 0 and 1 January of year 1. With years starting in
        // March, the leap day is the last day of its year.
        const int64 shifted = days - FirstDayOfYearOne + 306;
        const int64 era = shifted / 146097;
        const int64 dayOfEra = shifted % 146097;
        // Takes out the leap days so that each year counts 365. For 29 February 2000, days is
        // 36585 and shifted 730484: era 4, dayOfEra 146096, the last of its era. (146096 - 100 + 4
        // - 1) / 365 gives year 399, and dayOfYear is 365.
        const int64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const int64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // From March on, every five months have 153 days. Day 365 gives month 11, which is
        // February, and the next line gives 365 - 337 + 1 = 29.
        const int64 monthFromMarch = (5 * dayOfYear + 2) / 153;
        day = uint16(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
        month = uint16(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
        // January and February end the March-based year and belong to the next calendar year, so
        // month must be set first: 4 * 400 + 399 + 1 = 2000.
        year = uint16(era * 400 + yearOfEra + (month <= 2 ? 1 : 0));
        return;
    }
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(JulianDayOfDayZero + days).getDate(&y, &m, &d);
    year = uint16(y);
    month = uint16(m);
    day = uint16(d);
}

void DecodeTime(TDateTime value, uint16 &hour, uint16 &minute, uint16 &second, uint16 &millisecond)
{
    // ms is always below a full day, so the hour cannot reach 24.
    const int64 ms = splitDateTime(value).ms;
    hour = uint16(ms / 3600000);
    minute = uint16(ms / 60000 % 60);
    second = uint16(ms / 1000 % 60);
    millisecond = uint16(ms % 1000);
}

String FormatDateTime(const String &format, TDateTime value)
{
    uint16 year, month, day, hour, minute, second, millisecond;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    const bool twelveHours = hasHalfDay(format);
    const bool morning = hour < 12;

    FormattedText result;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isQuote(c)) {
            append(result, quotedText(format, i));
        } else if (startsWithAt(format, i, u"am/pm")) {
            // The letters are copied from the format, which keeps their case: "AM/PM" writes "PM"
            // and "am/pm" writes "pm". These words are tested before single letters, or their m
            // would be written as the month.
            append(result, QStringView(format).mid(morning ? i : i + 3, 2));
            i += 5;
        } else if (startsWithAt(format, i, u"a/p")) {
            append(result, QStringView(format).mid(morning ? i : i + 2, 1));
            i += 3;
        } else if (startsWithAt(format, i, u"ampm")) {
            append(result, morning ? FormatSettings.TimeAMString : FormatSettings.TimePMString);
            i += 4;
        } else if (c == u'/') {
            result.append(QChar(FormatSettings.DateSeparator));
            ++i;
        } else if (c == u':') {
            result.append(QChar(FormatSettings.TimeSeparator));
            ++i;
        } else {
            // A run may mix cases, so "Dd" is one field of two letters.
            const char16_t letter = lowerCase(c);
            qsizetype end = i;
            while (end < format.size() && lowerCase(format[end]) == letter)
                ++end;
            const int count = int(end - i);
            const int width = count == 1 ? 1 : 2;
            switch (letter) {
            case u'd': appendPadded(result, day, width); break;
            case u'm': appendPadded(result, month, width); break;
            // One or two letters write two digits and longer runs four: 2024 gives "24" or "2024",
            // year 5 gives "05" or "0005".
            case u'y': appendPadded(result, count <= 2 ? year % 100 : year, count <= 2 ? 2 : 4); break;
            // Maps 0 to 12, 12 to 12 and 13 to 1.
            case u'h': appendPadded(result, twelveHours ? (hour + 11) % 12 + 1 : hour, width); break;
            case u'n': appendPadded(result, minute, width); break;
            case u's': appendPadded(result, second, width); break;
            case u'z': appendPadded(result, millisecond, count == 1 ? 1 : 3); break;
            // Text without a meaning is copied from the format, not from letter, so its case
            // survives.
            default: append(result, QStringView(format).mid(i, count)); break;
            }
            i = end;
        }
    }
    return String(result.constData(), result.size());
}

String DateTimeToStr(TDateTime value)
{
    // The blank between the formats is the gap that tryStrToDateTime needs before a time.
    return FormatDateTime(FormatSettings.ShortDateFormat + u' ' + FormatSettings.LongTimeFormat, value);
}

TDateTime StrToDateTime(const String &text)
{
    TDateTime value = 0;
    if (!tryStrToDateTime(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

TDateTime StrToDateTimeDef(const String &text, TDateTime defaultValue)
{
    TDateTime value = 0;
    return tryStrToDateTime(text, value) ? value : defaultValue;
}
