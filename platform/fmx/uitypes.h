#pragma once
// Small value types of the user interface: sets, shift states, key codes,
// mouse buttons, modal results, colours and close actions.
#include <initializer_list>

#include "platform/rtl/types.h"

using Word = uint16;
using Single = float;

// A set of enumeration values, as the framework writes [ssShift, ssCtrl].
// The enumeration must have fewer than 64 values.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values)
            FBits |= Bit(v);
    }

    constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet &Include(E v) { FBits |= Bit(v); return *this; }
    constexpr TSet &Exclude(E v) { FBits &= ~Bit(v); return *this; }
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet &) const = default;

    // Bit n stands for the value n; used by the published-property tables.
    constexpr uint64 Bits() const { return FBits; }
    static constexpr TSet FromBits(uint64 bits)
    {
        TSet s;
        s.FBits = bits;
        return s;
    }

private:
    static constexpr uint64 Bit(E v) { return uint64(1) << uint64(v); }
    uint64 FBits = 0;
};

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual key codes as the key events carry them.
enum : Word {
    vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18,
    vkPause = 19, vkCapital = 20, vkEscape = 27, vkSpace = 32, vkPrior = 33, vkNext = 34,
    vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40,
    vkInsert = 45, vkDelete = 46, vk0 = 48, vk9 = 57, vkA = 65, vkZ = 90,
    vkF1 = 112, vkF12 = 123,
};

using TModalResult = int;
enum : TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrClose = 8,
};

// Colours are 0xAARRGGBB.
using TAlphaColor = uint32;
enum : TAlphaColor {
    claNull = 0x00000000,
    claBlack = 0xFF000000,
    claWhite = 0xFFFFFFFF,
    claRed = 0xFFFF0000,
    claLime = 0xFF00FF00,
    claBlue = 0xFF0000FF,
    claYellow = 0xFFFFFF00,
    claGray = 0xFF808080,
    claSilver = 0xFFC0C0C0,
    claLightskyblue = 0xFF87CEFA,
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };
