/*
 * Checks the RGB conversions against a table of reference colours, then at their edges: halves,
 * out-of-range input and black. Each table row goes through all the conversions under test, and
 * its hex text labels any failure. The integer forms with three results pass through one adapter
 * that turns their output parameters into an array, so a whole triple is compared at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "utility/colourmodels.h"

namespace {
using Triple = std::array<int32, 3>;

struct ColourCase {
    Triple rgb;
    std::array<float, 3> hsv;
    // Hue, saturation and lightness each run to 240: for 200, 100, 50 the hue of 20 degrees
    // becomes 20 * 240 / 360 = 13.3, so 13. Greys expect hue 160 here but 0 in the other forms.
    Triple hsl240;
    Triple hsb;
    // Hue stays in degrees while the other two run to 255, so a saturation of 0.75 gives 191.
    Triple hsv255;
    // Percentages; for 200, 100, 50 black is 1 - 200/255, so 22, and magenta is (200 - 100) / 200,
    // so 50.
    std::array<int32, 4> cmyk;
    const char *hex;
};

const ColourCase Cases[] = {
    {{255, 0, 0}, {0, 1, 1}, {0, 240, 120}, {0, 100, 100}, {0, 255, 255}, {0, 100, 100, 0}, "FF0000"},
    {{0, 0, 255}, {240, 1, 1}, {160, 240, 120}, {240, 100, 100}, {240, 255, 255}, {100, 100, 0, 0}, "0000FF"},
    {{255, 0, 255}, {300, 1, 1}, {200, 240, 120}, {300, 100, 100}, {300, 255, 255}, {0, 100, 0, 0}, "FF00FF"},
    {{0, 0, 0}, {0, 0, 0}, {160, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 100}, "000000"},
    {{255, 255, 255}, {0, 0, 1}, {160, 0, 240}, {0, 0, 100}, {0, 0, 255}, {0, 0, 0, 0}, "FFFFFF"},
    {{128, 128, 128}, {0, 0, 0.50196f}, {160, 0, 120}, {0, 0, 50}, {0, 0, 128}, {0, 0, 0, 50}, "808080"},
    {{200, 100, 50}, {20.000f, 0.75f, 0.78431f}, {13, 144, 118}, {20, 75, 78}, {20, 191, 200}, {0, 50, 75, 22}, "C86432"},
    {{10, 20, 30}, {210, 0.66667f, 0.11765f}, {140, 120, 19}, {210, 67, 12}, {210, 170, 30}, {67, 33, 0, 88}, "0A141E"},
    // A hue that rounds up to the full circle is 0 in the integer forms.
    {{255, 0, 1}, {359.76471f, 1, 1}, {0, 240, 120}, {0, 100, 100}, {0, 255, 255}, {0, 100, 100, 0}, "FF0001"},
};

// The expected values carry five significant digits.
void expectFiveDigits(float actual, float expected)
{
    // Absolute up to 1 and relative above it: an expected hue of 210 may be off by 0.021.
    EXPECT_NEAR(actual, expected, 1e-4 * std::max(1.0f, std::fabs(expected)));
}

template <typename Convert>
Triple converted(const Triple &rgb, Convert convert)
{
    // No reference row expects -1, so an output left unwritten fails the comparison.
    Triple out{-1, -1, -1};
    convert(rgb[0], rgb[1], rgb[2], out[0], out[1], out[2]);
    return out;
}

TEST(ColourModels, ConvertTheReferenceColours)
{
    for (const ColourCase &c : Cases) {
        SCOPED_TRACE(c.hex);
        const auto [r, g, b] = c.rgb;

        float h = -1, s = -1, v = -1;
        RgbToHsv(r, g, b, h, s, v);
        expectFiveDigits(h, c.hsv[0]);
        expectFiveDigits(s, c.hsv[1]);
        expectFiveDigits(v, c.hsv[2]);

        float hp = -1, sp = -1, vp = -1;
        RgbToHsvPercent(r, g, b, hp, sp, vp);
        EXPECT_EQ(hp, h);
        EXPECT_FLOAT_EQ(sp, s * 100);
        EXPECT_FLOAT_EQ(vp, v * 100);

        EXPECT_EQ(converted(c.rgb, RgbToHsl240), c.hsl240);
        EXPECT_EQ(converted(c.rgb, RgbToHsb), c.hsb);
        EXPECT_EQ(converted(c.rgb, RgbToHsvInt), c.hsb);
        EXPECT_EQ(converted(c.rgb, RgbToHsv255), c.hsv255);

        std::array<int32, 4> cmyk{-1, -1, -1, -1};
        RgbToCmyk(r, g, b, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        EXPECT_EQ(cmyk, c.cmyk);

        EXPECT_EQ(RgbToHexText(r, g, b), QString::fromLatin1(c.hex));
    }
}

TEST(ColourModels, RoundsHalvesAwayFromZero)
{
    // S = delta / max * 255 is exactly 382.5 and -382.5 here; rounding half
    // to even would give 382 and -382.
    EXPECT_EQ(converted({2, 0, -1}, RgbToHsv255)[1], 383);
    // The largest component is -2 and the spread 3, so 3 / -2 * 255 = -382.5.
    EXPECT_EQ(converted({-2, -3, -5}, RgbToHsv255)[1], -383);
}

TEST(ColourModels, OnlyTheHexTextClampsItsInput)
{
    EXPECT_EQ(RgbToHexText(300, -5, 16), QStringLiteral("FF0010"));
    EXPECT_EQ(RgbToHexText(256, 0, -1), QStringLiteral("FF0000"));
    // Unclamped, the spread is 305: saturation is 305 / 300 * 255 = 259.25, and the hue of about
    // -4.1 degrees wraps to 356.
    EXPECT_EQ(converted({300, -5, 16}, RgbToHsv255), (Triple{356, 259, 300}));
}

TEST(ColourModels, PercentFormOfRedAndBlack)
{
    float h = -1, s = -1, v = -1;
    RgbToHsvPercent(255, 0, 0, h, s, v);
    EXPECT_EQ((std::array<float, 3>{h, s, v}), (std::array<float, 3>{0, 100, 100}));
    RgbToHsvPercent(0, 0, 0, h, s, v);
    // With a maximum of 0, saturation has to come out as 0 and not as the NaN of 0 / 0, which
    // would never compare equal.
    EXPECT_EQ((std::array<float, 3>{h, s, v}), (std::array<float, 3>{0, 0, 0}));
}
} // namespace
