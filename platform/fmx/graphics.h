#pragma once
// Fonts, text settings and brushes as the controls publish them. Each
// raises OnChange when a value changes, so that its control mirrors it.
#include <memory>

#include "platform/fmx/types.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
inline const TEnumInfo &EnumNames(TFontStyle)
{
    static const TEnumInfo names = EnumTable<TFontStyle>(
        "TFontStyle", {{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}});
    return names;
}

// Size is in the window's units (pixels); an empty family is the system's.
class TFont : public TPersistent {
    FMX_CLASS(TFont)

public:
    const String &Family() const { return FFamily; }
    void SetFamily(const String &family);
    Single Size() const { return FSize; }
    void SetSize(Single size);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    String FFamily;
    Single FSize = 12;
    TFontStyles FStyle;
};

class TTextSettings : public TPersistent {
    FMX_CLASS(TTextSettings)

public:
    TTextSettings();

    TFont *Font() const { return FFont.get(); }
    TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor color);
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign align);
    TTextAlign VertAlign() const { return FVertAlign; }
    void SetVertAlign(TTextAlign align);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    template <class T>
    void Change(T &field, T value);

    std::unique_ptr<TFont> FFont;
    TAlphaColor FFontColor = claBlack;
    TTextAlign FHorzAlign = TTextAlign::Leading;
    TTextAlign FVertAlign = TTextAlign::Center;
    bool FWordWrap = false;
};

enum class TBrushKind { None, Solid };
inline const TEnumInfo &EnumNames(TBrushKind)
{
    static const TEnumInfo names = EnumTable<TBrushKind>("TBrushKind", {{TBrushKind::None, "None"}, {TBrushKind::Solid, "Solid"}});
    return names;
}

class TBrush : public TPersistent {
    FMX_CLASS(TBrush)

public:
    TBrush(TBrushKind kind, TAlphaColor color) : FKind(kind), FColor(color) {}

    TBrushKind Kind() const { return FKind; }
    void SetKind(TBrushKind kind);
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor color);
    void Assign(const TPersistent *source) override;

    TNotifyEvent OnChange;

private:
    TBrushKind FKind;
    TAlphaColor FColor;
};

// The brush of an outline; Thickness is its width.
class TStrokeBrush : public TBrush {
    FMX_CLASS(TStrokeBrush)

public:
    using TBrush::TBrush;

    Single Thickness() const { return FThickness; }
    void SetThickness(Single thickness);
    void Assign(const TPersistent *source) override;

private:
    Single FThickness = 1;
};
