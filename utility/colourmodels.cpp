/*
 * Converts red, green and blue components, nominally 0..255, to hue-based models on several
 * scales, to CMYK percentages and to hex text. Apart from RgbToHsv255 and RgbToHexText, the
 * conversions start from components scaled to 0..1. A hue begins as a sector value that is
 * multiplied by the units per sector, 60 or 40. Greys have no sector, so a delta of 0 is handled
 * before hueSector divides by it.
 */
#include "utility/colourmodels.h"

#include <algorithm>
#include <cmath>

namespace {
// The components scaled to 0..1 in single precision.
struct Unit {
    float r, g, b, max, min, delta;
};

Unit unitComponents(int32 r, int32 g, int32 b)
{
    Unit u{};
    u.r = float(r) / 255.0f;
    u.g = float(g) / 255.0f;
    u.b = float(b) / 255.0f;
    u.max = std::max({u.r, u.g, u.b});
    u.min = std::min({u.r, u.g, u.b});
    u.delta = u.max - u.min;
    return u;
}

// Halves away from zero.
int32 rounded(float x)
{
    return int32(std::lround(x));
}

// The hue sector, -1..5, from the largest component; ties go to red, then
// green. Needs delta > 0.
float hueSector(float r, float g, float b, float max, float delta)
{
    // Comparing floats for equality works because max is a copy of one of the components. With red
    // largest and blue above green the result is negative, magenta giving -1, and callers wrap it.
    if (r == max)
        return (g - b) / delta;
    if (g == max)
        return (b - r) / delta + 2.0f;
    return (r - g) / delta + 4.0f;
}

// Whole degrees from a sector value; a hue that rounds to the full circle is 0.
int32 wholeDegrees(float sector)
{
    float x = sector * 60.0f;
    if (x < 0.0f)
        x = 360.0f + x;
    // Rounding comes after the wrap and can reach the full circle: -0.3 becomes 359.7, then 360,
    // then 0.
    const int32 degrees = rounded(x);
    return degrees >= 360 ? 0 : degrees;
}

// Delta over max in percent, 0 for black.
int32 saturationPercent(const Unit &u)
{
    return u.max == 0.0f ? 0 : rounded(u.delta / u.max * 100.0f);
}

String twoHexDigits(int32 component)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    // Keeps both table indexes within 0..15, so 300 is written as FF. A value of 10 keeps its
    // leading zero, 0A.
    const int32 value = std::clamp(component, 0, 255);
    const QChar digits[] = {QChar(Digits[value / 16]), QChar(Digits[value % 16])};
    return String(digits, 2);
}
} // namespace

void RgbToHsv(int32 r, int32 g, int32 b, float &h, float &s, float &v)
{
    const Unit u = unitComponents(r, g, b);
    v = u.max;
    h = 0.0f;
    if (u.max == 0.0f) {
        s = 0.0f;
        return;
    }
    s = u.delta / u.max;
    if (u.delta == 0.0f)
        return;
    h = hueSector(u.r, u.g, u.b, u.max, u.delta) * 60.0f;
    if (h < 0.0f)
        h = h + 360.0f;
}

void RgbToHsvPercent(int32 r, int32 g, int32 b, float &h, float &s, float &v)
{
    RgbToHsv(r, g, b, h, s, v);
    s = s * 100.0f;
    v = 100.0f * v;
}

void RgbToHsl240(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &l)
{
    const Unit u = unitComponents(r, g, b);
    const float sum = u.min + u.max;
    const float lightness = 0.5f * sum;
    l = rounded(240.0f * lightness);
    if (u.delta == 0.0f) {
        // Grey gets the fixed hue 160 here, where the other conversions give 0.
        h = 160;
        s = 0;
        return;
    }
    // For (255, 128, 128) the sum is about 1.502, so delta and divisor are both about 0.498 and
    // the saturation is the full 240.
    const float divisor = lightness <= 0.5f ? sum : 2.0f - sum;
    s = rounded(u.delta / divisor * 240.0f);
    float x = hueSector(u.r, u.g, u.b, u.max, u.delta) * 40.0f;
    if (x < 0.0f)
        x = 240.0f + x;
    h = rounded(x);
    if (h >= 240)
        h = 0;
}

void RgbToHsb(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &brightness)
{
    const Unit u = unitComponents(r, g, b);
    brightness = rounded(100.0f * u.max);
    s = saturationPercent(u);
    h = 0;
    if (u.delta == 0.0f)
        return;
    float sector = hueSector(u.r, u.g, u.b, u.max, u.delta);
    // Moves the negative sectors to 5..6 before rounding: (255, 0, 128) gives about -0.502, then
    // 5.498, then 330 degrees.
    if (u.r == u.max && u.b > u.g)
        sector += 6.0f;
    h = rounded(sector * 60.0f);
    if (h >= 360)
        h = 0;
    if (h < 0)
        h += 360;
}

void RgbToHsvInt(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &v)
{
    const Unit u = unitComponents(r, g, b);
    v = rounded(100.0f * u.max);
    s = saturationPercent(u);
    h = u.delta == 0.0f ? 0 : wholeDegrees(hueSector(u.r, u.g, u.b, u.max, u.delta));
}

void RgbToHsv255(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &v)
{
    // Differences in 64 bits: the components are not clamped.
    const int64 max = std::max({r, g, b});
    const int64 min = std::min({r, g, b});
    const int64 delta = max - min;
    v = int32(max);
    // For (200, 100, 50) this is 150 / 200 * 255, rounded to 191, while v stays at 200.
    s = max == 0 ? 0 : rounded(float(delta) / float(max) * 255.0f);
    h = 0;
    if (delta == 0)
        return;
    const float fdelta = float(delta);
    float sector;
    if (r == max)
        sector = float(int64(g) - b) / fdelta;
    else if (g == max)
        sector = float(int64(b) - r) / fdelta + 2.0f;
    else
        sector = float(int64(r) - g) / fdelta + 4.0f;
    h = wholeDegrees(sector);
}

void RgbToCmyk(int32 r, int32 g, int32 b, int32 &cyan, int32 &magenta, int32 &yellow, int32 &black)
{
    const Unit u = unitComponents(r, g, b);
    const float k = 1.0f - u.max;
    const float rest = 1.0f - k;
    // Black would divide by zero below, so it is given as black ink alone.
    if (rest == 0.0f) {
        cyan = magenta = yellow = 0;
        black = 100;
        return;
    }
    // For (255, 128, 0) k is 0, which gives cyan 0, magenta 50 and yellow 100.
    cyan = rounded(100.0f * (1.0f - u.r - k) / rest);
    magenta = rounded(100.0f * (1.0f - u.g - k) / rest);
    yellow = rounded(100.0f * (1.0f - u.b - k) / rest);
    black = rounded(100.0f * k);
}

String RgbToHexText(int32 r, int32 g, int32 b)
{
    return twoHexDigits(r) + twoHexDigits(g) + twoHexDigits(b);
}
