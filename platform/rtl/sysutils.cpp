/*
 * Converts between numbers and text and offers trimming, case and substring helpers. StrToInt and
 * StrToIntDef share one parser, tryStrToInt, and differ only in how they treat its failure. Format
 * cuts its text into literals and specs, has argumentText turn one argument into text per spec,
 * and pads the result. Its fixed-point output and FormatFloat both get their digits from toFixed,
 * so they round alike. Separators come from the global FormatSettings at the time of the call.
 * TLocaleLowering pins a locale and lowers with a copy kept per thread.
 */
#include "platform/rtl/sysutils.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/exceptions.h"

namespace {
// ---- whole numbers --------------------------------------------------------

bool isBlank(QChar c) { return c.unicode() <= 32; }

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Writes result only on success, so a caller must test the return value first. Blanks are accepted
// only in front: one after the sign or after the number makes the text malformed.
bool tryStrToInt(const String &text, int32 &result)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    // The sign has been read before the prefix, so "-$10" is -16.
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Text without a single digit ends here: "", "-", "$" and "0x".
    if (i == text.size())
        return false;

    // Decimal must fit int32 with its sign; hexadecimal fits the 32-bit pattern.
    const uint64 limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    uint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        // hexDigit serves both bases: in decimal, "a" yields 10 and is refused by the comparison
        // with base, while a character that is no digit at all yields -1.
        if (digit < 0 || digit >= base)
            return false;
        // The limit is tested after every digit, so magnitude is below 2^32 before each
        // multiplication and the 64-bit product cannot overflow, however long the text.
        magnitude = magnitude * uint64(base) + uint64(digit);
        if (magnitude > limit)
            return false;
    }
    // Negating as unsigned keeps the lowest value defined: "-2147483648" gives the pattern
    // 0x80000000, 0u minus it is 0x80000000 again, and the conversion makes that -2147483648.
    const uint32 pattern = uint32(magnitude);
    result = int32(negative ? 0u - pattern : pattern);
    return true;
}

// ---- fixed-point digits ---------------------------------------------------

// A number rounded to a count of decimals: its sign and the ASCII digits
// before and after the decimal point.
struct FixedDigits {
    bool negative = false;
    // As toFixed returns it, never empty and without leading zeros, except that a value below one
    // has a single "0".
    std::string integer;
    // Exactly as many digits as decimals were asked for, trailing zeros included.
    std::string fraction;
};

// Rounds half away from zero on the number's 15-significant-digit decimal
// form, so 1.005 gives 1.01 and 0.25 gives 0.3, as a person would round the
// number they see.
FixedDigits toFixed(double value, int decimals)
{
    // Fifteen digits hide the binary error: the double nearest 1.005 lies slightly below it, but
    // is written here as 1.00500000000000, whose 5 then rounds up. The value must be finite, since
    // infinity and NaN have no exponent to find; callers test that first.
    constexpr int significant = 15;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, significant - 1);
    // d.ddddde[+-]xx, read in place.
    const char *exponentAt = std::find(buffer, written.ptr, 'e');
    std::string digits(buffer, 1);
    digits.append(buffer + 2, std::size_t(exponentAt - (buffer + 2)));
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    const char *exponent = exponentAt + 1 + (exponentAt[1] == '+');
    int point = 0;
    std::from_chars(exponent, written.ptr, point);
    ++point; // digits before the point
    if (value == 0.0)
        point = 1;

    // A value below 0.1 or so has its point left of the digits. Zeros are put in front until one
    // digit stands before the point: 0.00012 has digits "12..." and point -3, so four zeros give
    // "000012..." with point 1.
    if (point <= 0) {
        digits.insert(0, std::size_t(1 - point), '0');
        point = 1;
    }
    const std::size_t keep = std::size_t(point + decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    // Only the first dropped digit decides the rounding. The carry then runs left through nines:
    // 9.96 to one decimal keeps "99", both turn to "0", and the inserted "1" gives "100" with
    // point 2, which is 10.0. The loop ends only by its breaks, because roundUp does not change.
    if (digits.size() > keep) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        for (std::size_t i = keep; roundUp; --i) {
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
                break;
            }
            if (digits[i - 1] == '9') {
                digits[i - 1] = '0';
            } else {
                ++digits[i - 1];
                break;
            }
        }
    }

    FixedDigits result;
    result.integer = digits.substr(0, std::size_t(point));
    result.fraction = digits.substr(std::size_t(point));
    const std::size_t firstSignificant = result.integer.find_first_not_of('0');
    // For "0" the search finds nothing and returns npos; the minimum then leaves the last digit in
    // place.
    result.integer.erase(0, std::min(firstSignificant, result.integer.size() - 1));
    // Tested on the rounded digits, so -0.04 to one decimal gives "0.0" and not "-0.0".
    result.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    return result;
}

String specialFloatText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Appends the digits with the thousand separator between groups of three.
void appendGrouped(String &result, const std::string &digits)
{
    // A null separator turns grouping off. Otherwise one is written wherever the digits left are a
    // multiple of three: "1234567" gets it before the 2 and the 5.
    const QChar separator(FormatSettings.ThousandSeparator);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && !separator.isNull())
            result += separator;
        result += QLatin1Char(digits[i]);
    }
}

String fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return specialFloatText(value);
    const FixedDigits fixed = toFixed(value, decimals);
    String result = fixed.negative ? QStringLiteral("-") : String();
    result += QString::fromLatin1(fixed.integer);
    if (!fixed.fraction.empty())
        result += QChar(FormatSettings.DecimalSeparator) + QString::fromLatin1(fixed.fraction);
    return result;
}

// ---- Format ---------------------------------------------------------------

struct FormatSpec {
    bool leftAlign = false;
    int width = 0;
    // -1 means that no precision was given, which differs from an explicit 0.
    int precision = -1;
    char16_t type = 0;
};

// Being noreturn lets argumentText end in this call without returning a value.
[[noreturn]] void raiseFormatError(const String &format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// Leaves i at the first character that is no digit. Without digits it returns 0, so "%.f" asks for
// no decimals.
int readNumber(const String &format, qsizetype &i)
{
    int number = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
        number = number * 10 + (format[i++].unicode() - '0');
    return number;
}

// Reads the part after "%" up to and including the type letter.
FormatSpec readSpec(const String &format, qsizetype &i)
{
    FormatSpec spec;
    if (i < format.size() && format[i] == u'-') {
        spec.leftAlign = true;
        ++i;
    }
    spec.width = readNumber(format, i);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        spec.precision = readNumber(format, i);
    }
    if (i == format.size())
        raiseFormatError(format);
    spec.type = format[i++].toLower().unicode();
    return spec;
}

// The argument must already hold the kind the type letter wants; nothing is converted, so a whole
// number given to "f" raises. Both a mismatch and an unknown letter leave the switch and reach the
// raise at the end. Only "f" looks at the precision.
String argumentText(const FormatSpec &spec, const TVarRec &arg, const String &format)
{
    const TVarRec::Value &v = arg.value();
    switch (spec.type) {
    case u'd':
    case u'i':
        if (const auto *n = std::get_if<int64>(&v))
            return QString::number(*n);
        if (const auto *n = std::get_if<uint64>(&v))
            return QString::number(*n);
        break;
    case u'f':
        if (const auto *x = std::get_if<double>(&v))
            return fixedText(*x, spec.precision < 0 ? 2 : spec.precision);
        break;
    case u's':
        if (const auto *s = std::get_if<String>(&v))
            return *s;
        break;
    case u'p':
        if (const auto *p = std::get_if<const void *>(&v))
            return QStringLiteral("%1").arg(quintptr(*p), 16, 16, QChar(u'0')).toUpper();
        break;
    }
    raiseFormatError(format);
}
} // namespace

String IntToStr(int32 value) { return QString::number(value); }

String IntToStr(int64 value) { return QString::number(value); }

int32 StrToIntDef(const String &text, int32 defaultValue)
{
    int32 result = 0;
    return tryStrToInt(text, result) ? result : defaultValue;
}

int32 StrToInt(const String &text)
{
    int32 result = 0;
    if (!tryStrToInt(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

String Format(const String &format, std::initializer_list<TVarRec> args)
{
    String result;
    auto next = args.begin();
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] != u'%') {
            result += format[i++];
            continue;
        }
        ++i;
        // "%%" is handled before readSpec and so takes no argument. A lone "%" at the end of the
        // text goes on to readSpec, which raises.
        if (i < format.size() && format[i] == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        const FormatSpec spec = readSpec(format, i);
        if (next == args.end())
            raiseFormatError(format);
        const String text = argumentText(spec, *next++, format);
        // Padding never shortens: text longer than the width is written whole. Arguments left over
        // after the last spec are ignored.
        result += spec.leftAlign ? text.leftJustified(spec.width) : text.rightJustified(spec.width);
    }
    return result;
}

String FormatFloat(const String &format, double value)
{
    if (!std::isfinite(value))
        return specialFloatText(value);
    const auto isPicture = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    qsizetype first = 0;
    while (first < format.size() && !isPicture(format[first]))
        ++first;
    // The picture runs from first up to last. Text outside it is copied, while other characters
    // inside it are skipped by the loop below.
    qsizetype last = format.size();
    while (last > first && !isPicture(format[last - 1]))
        --last;

    bool grouping = false;
    bool afterPoint = false;
    int integerPlaces = 0; // placeholders from the first "0" before the point
    int fractionPlaces = 0;
    int requiredFraction = 0;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = format[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            grouping = grouping || !afterPoint;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++fractionPlaces;
                // The last "0" after the point sets the minimum, so in "0.#0" both decimals are
                // required.
                if (c == u'0')
                    requiredFraction = fractionPlaces;
            } else if (c == u'0' || integerPlaces > 0) {
                ++integerPlaces;
            }
        }
    }

    // Rounding uses all places and only then are optional zeros removed: "0.0#" turns 2.999 into
    // "3.00" and then "3.0".
    FixedDigits fixed = toFixed(value, fractionPlaces);
    while (int(fixed.fraction.size()) > requiredFraction && fixed.fraction.back() == '0')
        fixed.fraction.pop_back();
    // A zero integer part counts as no digits, and the padding below restores what the picture
    // demands: 0.5 gives ".5" with "#.##" but "0.5" with "0.##". Padding comes before grouping, so
    // "0,000" writes 12 as "0,012".
    if (fixed.integer == "0")
        fixed.integer.clear();
    if (int(fixed.integer.size()) < integerPlaces)
        fixed.integer.insert(0, std::size_t(integerPlaces) - fixed.integer.size(), '0');

    // Built in one string: this runs once for every file a search lists.
    const auto latin1 = [](const std::string &text) { return QLatin1StringView(text.data(), qsizetype(text.size())); };
    String result;
    // Counting each integer digit twice leaves room for thousand separators; the 2 covers the sign
    // and the decimal separator.
    result.reserve(format.size() + qsizetype(fixed.integer.size() * 2 + fixed.fraction.size()) + 2);
    // The sign goes before the copied prefix, not directly before the digits.
    if (fixed.negative)
        result += u'-';
    result += QStringView(format).left(first);
    if (grouping)
        appendGrouped(result, fixed.integer);
    else
        result += latin1(fixed.integer);
    if (!fixed.fraction.empty()) {
        result += QChar(FormatSettings.DecimalSeparator);
        result += latin1(fixed.fraction);
    }
    result += QStringView(format).mid(last);
    return result;
}

String Trim(const String &s) { return TrimLeft(TrimRight(s)); }

String TrimLeft(const String &s)
{
    qsizetype start = 0;
    while (start < s.size() && isBlank(s[start]))
        ++start;
    return s.mid(start);
}

String TrimRight(const String &s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    return s.left(end);
}

String LowerCase(const String &s)
{
    String result = s;
    // Iterating over the non-const copy detaches it from the shared data, so s keeps its text.
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return result;
}

String UpperCase(const String &s)
{
    String result = s;
    for (QChar &c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

// Looks up the default locale on every call, so a change of it takes effect at once.
String AnsiLowerCase(const String &s) { return QLocale().toLower(s); }

String AnsiUpperCase(const String &s) { return QLocale().toUpper(s); }

// Copies of a TLocaleLowering share one of these, and with it the Id, which fits because their
// locale is the same.
struct TLocaleLowering::TLocale {
    QLocale Locale;
    uint64 Id; // tells the objects apart, also where one reuses the address of another
};

TLocaleLowering::TLocaleLowering()
{
    // Ids start at 1, leaving 0 for a thread that has no copy yet.
    static std::atomic<uint64> lastId{0};
    FLocale = std::make_shared<const TLocale>(TLocale{QLocale(), ++lastId});
}

String TLocaleLowering::Lower(QStringView text) const
{
    // QLocale is reentrant, not thread-safe: each thread lowers with a copy
    // of its own (copying a shared Qt value is safe from any thread), made
    // once rather than per call, so threads never touch a shared count.
    thread_local struct {
        uint64 Id = 0;
        QLocale Locale;
    } copy;
    // Each thread remembers one locale only. Using two objects in turn on a thread stays correct
    // but copies the locale at every switch.
    if (copy.Id != FLocale->Id) {
        copy.Locale = FLocale->Locale;
        copy.Id = FLocale->Id;
    }
    return copy.Locale.toLower(String::fromRawData(text.data(), text.size()));
}

bool TLocaleLowering::IsCurrent() const
{
    return FLocale->Locale == QLocale();
}

int32 Pos(const String &sub, const String &s)
{
    // indexOf finds an empty text at 0, which would be reported as position 1.
    if (sub.isEmpty())
        return 0;
    // A miss is -1 and becomes 0; a hit at offset 1 becomes position 2.
    return int32(s.indexOf(sub) + 1);
}

String Copy(const String &s, int32 index, int32 count)
{
    if (count <= 0)
        return String();
    // Raising a low index does not reduce count: Copy("hello", -3, 2) gives "he".
    const qsizetype start = std::max<qsizetype>(index, 1) - 1;
    return s.mid(start, count);
}
