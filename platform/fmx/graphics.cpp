#include "platform/fmx/graphics.h"

FMX_REGISTER_CLASS(TFont, TPersistent, [](TPublisher<TFont> &p) {
    p.Property("Family", &TFont::Family, &TFont::SetFamily);
    p.Property("Size", &TFont::Size, &TFont::SetSize);
    p.Property("Style", &TFont::Style, &TFont::SetStyle);
});

FMX_REGISTER_CLASS(TTextSettings, TPersistent, [](TPublisher<TTextSettings> &p) {
    p.Property("Font", &TTextSettings::Font);
    p.Color("FontColor", &TTextSettings::FontColor, &TTextSettings::SetFontColor);
    p.Property("HorzAlign", &TTextSettings::HorzAlign, &TTextSettings::SetHorzAlign);
    p.Property("VertAlign", &TTextSettings::VertAlign, &TTextSettings::SetVertAlign);
    p.Property("WordWrap", &TTextSettings::WordWrap, &TTextSettings::SetWordWrap);
});

FMX_REGISTER_CLASS(TBrush, TPersistent, [](TPublisher<TBrush> &p) {
    p.Property("Kind", &TBrush::Kind, &TBrush::SetKind);
    p.Color("Color", &TBrush::Color, &TBrush::SetColor);
});

FMX_REGISTER_CLASS(TStrokeBrush, TBrush, [](TPublisher<TStrokeBrush> &p) {
    p.Property("Thickness", &TStrokeBrush::Thickness, &TStrokeBrush::SetThickness);
});

namespace {
template <class T>
void change(T &field, T value, const TNotifyEvent &onChange, TObject *sender)
{
    if (field == value)
        return;
    field = value;
    onChange(sender);
}
} // namespace

void TFont::SetFamily(const String &family)
{
    change(FFamily, family, OnChange, this);
}

void TFont::SetSize(Single size)
{
    change(FSize, size, OnChange, this);
}

void TFont::SetStyle(TFontStyles style)
{
    change(FStyle, style, OnChange, this);
}

void TFont::Assign(const TPersistent *source)
{
    auto *font = dynamic_cast<const TFont *>(source);
    if (!font)
        return TPersistent::Assign(source);
    FFamily = font->FFamily;
    FSize = font->FSize;
    FStyle = font->FStyle;
    OnChange(this);
}

TTextSettings::TTextSettings()
    : FFont(std::make_unique<TFont>())
{
    FFont->OnChange = [this](TObject *) { OnChange(this); };
}

template <class T>
void TTextSettings::Change(T &field, T value)
{
    change(field, value, OnChange, this);
}

void TTextSettings::SetFontColor(TAlphaColor color)
{
    Change(FFontColor, color);
}

void TTextSettings::SetHorzAlign(TTextAlign align)
{
    Change(FHorzAlign, align);
}

void TTextSettings::SetVertAlign(TTextAlign align)
{
    Change(FVertAlign, align);
}

void TTextSettings::SetWordWrap(bool wrap)
{
    Change(FWordWrap, wrap);
}

void TTextSettings::Assign(const TPersistent *source)
{
    auto *settings = dynamic_cast<const TTextSettings *>(source);
    if (!settings)
        return TPersistent::Assign(source);
    FFontColor = settings->FFontColor;
    FHorzAlign = settings->FHorzAlign;
    FVertAlign = settings->FVertAlign;
    FWordWrap = settings->FWordWrap;
    FFont->Assign(settings->Font()); // raises OnChange
}

void TBrush::SetKind(TBrushKind kind)
{
    change(FKind, kind, OnChange, this);
}

void TBrush::SetColor(TAlphaColor color)
{
    change(FColor, color, OnChange, this);
}

void TBrush::Assign(const TPersistent *source)
{
    auto *brush = dynamic_cast<const TBrush *>(source);
    if (!brush)
        return TPersistent::Assign(source);
    FKind = brush->FKind;
    FColor = brush->FColor;
    OnChange(this);
}

void TStrokeBrush::SetThickness(Single thickness)
{
    change(FThickness, thickness, OnChange, this);
}

void TStrokeBrush::Assign(const TPersistent *source)
{
    if (auto *stroke = dynamic_cast<const TStrokeBrush *>(source))
        FThickness = stroke->FThickness;
    TBrush::Assign(source);
}
