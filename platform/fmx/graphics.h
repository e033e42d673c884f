#pragma once
// Fonts, text settings and brushes as the controls publish them. Each
// raises OnChange when a value changes, so that its control mirrors it.
// Pictures, and the canvas that draws through Qt's painter.
#include <memory>

#include "platform/fmx/types.h"

class QImage;
class QPainter;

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

enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot };
inline const TEnumInfo &EnumNames(TStrokeDash)
{
    static const TEnumInfo names = EnumTable<TStrokeDash>("TStrokeDash", {{TStrokeDash::Solid, "Solid"},
                                                                         {TStrokeDash::Dash, "Dash"},
                                                                         {TStrokeDash::Dot, "Dot"},
                                                                         {TStrokeDash::DashDot, "DashDot"},
                                                                         {TStrokeDash::DashDotDot, "DashDotDot"}});
    return names;
}

// The brush of an outline; Thickness is its width, Dash its pattern.
class TStrokeBrush : public TBrush {
    FMX_CLASS(TStrokeBrush)

public:
    using TBrush::TBrush;

    Single Thickness() const { return FThickness; }
    void SetThickness(Single thickness);
    TStrokeDash Dash() const { return FDash; }
    void SetDash(TStrokeDash dash);
    void Assign(const TPersistent *source) override;

private:
    Single FThickness = 1;
    TStrokeDash FDash = TStrokeDash::Solid;
};

class EBitmapLoadingFailed : public Exception {
public:
    using Exception::Exception;
};

// A picture of Width x Height pixels; empty when either is 0.
class TBitmap : public TPersistent {
    FMX_CLASS(TBitmap)

public:
    TBitmap();
    ~TBitmap() override;

    int Width() const;
    int Height() const;
    bool IsEmpty() const;
    // A copy of another bitmap's picture; null empties this one.
    void Assign(const TPersistent *source) override;
    // Reads a picture file in any format Qt reads (PNG, SVG where the
    // plug-in is present, ...); raises EBitmapLoadingFailed and keeps the
    // old picture when the file cannot be read.
    void LoadFromFile(const String &fileName);

    // The picture itself, for the layer's Qt side.
    const QImage &Image() const { return *FImage; }
    void SetImage(const QImage &image);

    TNotifyEvent OnChange;

private:
    std::unique_ptr<QImage> FImage;
};

enum TCorner { TopLeft, TopRight, BottomLeft, BottomRight };
using TCorners = TSet<TCorner>;
inline constexpr TCorners AllCorners{TopLeft, TopRight, BottomLeft, BottomRight};

enum TFillTextFlag { RightToLeft };
using TFillTextFlags = TSet<TFillTextFlag>;

// Paints on a Qt painter that its creator has begun on a widget or image;
// the painter's state is restored when the canvas goes.
class TCanvas {
public:
    explicit TCanvas(QPainter &painter);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // The brush of FillRect and the colour of FillText; solid black at first.
    TBrush *Fill() const { return FFill.get(); }
    TFont *Font() const { return FFont.get(); }

    // Fills rect with Fill; the listed corners are rounded with the radii.
    void FillRect(const TRectF &rect, Single xRadius, Single yRadius, TCorners corners, Single opacity);
    // Draws the source part of bitmap scaled into destination; highSpeed
    // scales without smoothing.
    void DrawBitmap(const TBitmap &bitmap, const TRectF &source, const TRectF &destination, Single opacity,
                    bool highSpeed = false);
    // Writes text in Fill's colour inside rect, on one line unless wordWrap.
    void FillText(const TRectF &rect, const String &text, bool wordWrap, Single opacity, TFillTextFlags flags,
                  TTextAlign textAlign, TTextAlign vTextAlign = TTextAlign::Center);

private:
    QPainter &FPainter;
    std::unique_ptr<TBrush> FFill;
    std::unique_ptr<TFont> FFont;
};
