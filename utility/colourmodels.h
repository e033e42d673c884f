#pragma once
// Conversions of a red, green and blue colour (components meant to lie in
// 0..255) into HSV, HSB, HSL, CMYK and hexadecimal text. The arithmetic is in
// single precision and rounds halves away from zero; only RgbToHexText clamps
// its input, the others compute with whatever they are given.
#include "platform/rtl/types.h"

// H in degrees 0 <= H < 360; S and V in 0..1.
void RgbToHsv(int32 r, int32 g, int32 b, float &h, float &s, float &v);
// H in degrees; S and V in 0..100.
void RgbToHsvPercent(int32 r, int32 g, int32 b, float &h, float &s, float &v);
// Each in 0..240 with H below 240; every grey has H 160.
void RgbToHsl240(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &l);
// H in whole degrees 0..359; S and brightness in 0..100.
void RgbToHsb(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &brightness);
// H in whole degrees 0..359; S and V in 0..100.
void RgbToHsvInt(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &v);
// H in whole degrees 0..359; S and V in 0..255, from the integer components.
void RgbToHsv255(int32 r, int32 g, int32 b, int32 &h, int32 &s, int32 &v);
// Each in percent.
void RgbToCmyk(int32 r, int32 g, int32 b, int32 &cyan, int32 &magenta, int32 &yellow, int32 &black);
// Six upper-case hexadecimal digits, red first, each component clamped to 0..255.
String RgbToHexText(int32 r, int32 g, int32 b);
