#pragma once
// Text and number conversions of the run-time layer. Positions are 1-based.
// Numbers are written with the separators of the global FormatSettings.
#include <concepts>
#include <initializer_list>
#include <memory>
#include <variant>

#include "platform/rtl/datetime.h"
#include "platform/rtl/types.h"

String IntToStr(int32 value);
String IntToStr(int64 value);

// Decimal text with an optional sign, or hexadecimal after "$" or "0x";
// blanks before the number are skipped. Hexadecimal covers the 32-bit
// pattern, so "0xFFFFFFFF" is -1. Malformed text or a value that does not
// fit gives the default (StrToIntDef) or raises EConvertError (StrToInt).
int32 StrToIntDef(const String &text, int32 defaultValue);
int32 StrToInt(const String &text);

// One argument of Format: a whole number, a floating-point number, a text or
// a pointer.
class TVarRec {
public:
    template <std::signed_integral T>
    TVarRec(T value) : FValue(int64(value)) {}
    template <std::unsigned_integral T>
    TVarRec(T value) : FValue(uint64(value)) {}
    template <std::floating_point T>
    TVarRec(T value) : FValue(double(value)) {}
    TVarRec(const String &value) : FValue(value) {}
    TVarRec(const char *value) : FValue(String::fromUtf8(value)) {}
    TVarRec(const char16_t *value) : FValue(String::fromUtf16(value)) {}
    TVarRec(const void *value) : FValue(value) {}

    using Value = std::variant<int64, uint64, double, String, const void *>;
    const Value &value() const { return FValue; }

private:
    Value FValue;
};

// Formats the arguments into the text, e.g. Format("%.2f %s", {x, unit}).
// Each "%" [-] [width] [.precision] type takes the next argument; types:
// d or i (whole number), s (text), f (fixed point, 2 decimals by default),
// p (pointer in 16 hexadecimal digits); "%%" writes "%". A width pads on the
// left with spaces, or on the right after "-". An unknown type, a missing
// argument or one of the wrong kind raises EConvertError.
String Format(const String &format, std::initializer_list<TVarRec> args);

// Formats a number by a picture of "0" (digit always shown), "#" (digit shown
// when significant), "." (decimal point) and "," (group thousands); other
// characters before and after the digits are copied. Rounds half away from
// zero: FormatFloat("###,###,##0.0", 1234.56) gives "1,234.6".
String FormatFloat(const String &format, double value);

// Remove the characters of code 32 or below from the ends.
String Trim(const String &s);
String TrimLeft(const String &s);
String TrimRight(const String &s);

// A to Z and a to z only; every other character stays.
String LowerCase(const String &s);
String UpperCase(const String &s);
// By the user's locale rules.
String AnsiLowerCase(const String &s);
String AnsiUpperCase(const String &s);
// Lowers as AnsiLowerCase does with the locale in force when the object was
// built; a later change of the locale does not reach it. Several threads may
// lower with one object at once.
class TLocaleLowering {
public:
    TLocaleLowering();
    String Lower(QStringView text) const;
    // The locale in force is still the one it lowers with.
    bool IsCurrent() const;

private:
    struct TLocale;
    std::shared_ptr<const TLocale> FLocale;
};

// Position of the first occurrence of sub in s, 0 when none (or sub empty).
int32 Pos(const String &sub, const String &s);
// Up to count characters from position index; an index below 1 counts as 1,
// and the range is cut at the end of s.
String Copy(const String &s, int32 index, int32 count);
