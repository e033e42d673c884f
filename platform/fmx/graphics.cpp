/*
 * Setters for fonts, brushes and text settings store a value and raise OnChange only when it
 * differs, while the Assign methods copy everything and notify whether or not anything changed. A
 * text settings object passes its font's event on as its own, so a control listens in one place.
 * Bitmaps keep their picture in one pixel format. The canvas turns fills, pictures and text into
 * calls on a borrowed QPainter, whose state it saves on creation and restores at the end, so
 * canvases on the same painter must end in reverse order of their creation.
 */
#include "platform/fmx/graphics.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/fmx/presentation.h"

FMX_REGISTER_CLASS(TFont, TPersistent, [](TPublisher<TFont> &p) {
    p.Property("Family", &TFont::Family, &TFont::SetFamily);
    p.Property("Size", &TFont::Size, &TFont::SetSize);
    p.Property("Style", &TFont::Style, &TFont::SetStyle);
});

// Font has no setter: the settings own that object, and it is changed in place.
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

// Lists only what a stroke adds; Kind and Color are in the registration of TBrush, named here as
// the base.
FMX_REGISTER_CLASS(TStrokeBrush, TBrush, [](TPublisher<TStrokeBrush> &p) {
    p.Property("Thickness", &TStrokeBrush::Thickness, &TStrokeBrush::SetThickness);
    p.Property("Dash", &TStrokeBrush::Dash, &TStrokeBrush::SetDash);
});

FMX_REGISTER_CLASS(TBitmap, TPersistent);

namespace {
// Stores before it notifies, so a handler that reads the property gets the new value. The equality
// test also ends loops in which a handler sets the same value again.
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

// A null source fails the cast too and goes to the base class like a foreign type.
void TFont::Assign(const TPersistent *source)
{
    auto *font = dynamic_cast<const TFont *>(source);
    if (!font)
        return TPersistent::Assign(source);
    FFamily = font->FFamily;
    FSize = font->FSize;
    FStyle = font->FStyle;
    // Raised once for all three fields, even when the source held the same values.
    OnChange(this);
}

TTextSettings::TTextSettings()
    : FFont(std::make_unique<TFont>())
{
    // OnChange is looked up when the font changes, not here, so a handler attached later is still
    // called. Giving the font another OnChange would cut the settings off from its changes.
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
    // The fields are written directly, without their setters, so the copy raises one event rather
    // than up to five. The font must come last: by the time its event is passed on, the other
    // values are in place.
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

// A stroke brush is accepted as a source as well; only its kind and colour are taken.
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

void TStrokeBrush::SetDash(TStrokeDash dash)
{
    change(FDash, dash, OnChange, this);
}

void TStrokeBrush::Assign(const TPersistent *source)
{
    // Thickness and dash are copied before the base call because that call raises OnChange. A
    // plain brush as source leaves both as they were and still hands over kind and colour.
    if (auto *stroke = dynamic_cast<const TStrokeBrush *>(source)) {
        FThickness = stroke->FThickness;
        FDash = stroke->FDash;
    }
    TBrush::Assign(source);
}

namespace {
QRectF toQt(const TRectF &r)
{
    return QRectF(r.Left, r.Top, r.Width(), r.Height());
}

// A rectangle with the listed corners rounded and the others square.
QPainterPath roundedRect(const QRectF &r, qreal xRadius, qreal yRadius, TCorners corners)
{
    // Rounds all four corners first, then squares off the unlisted ones by adding a box over each.
    QPainterPath path;
    path.addRoundedRect(r, xRadius, yRadius);
    // Qt limits the radii to half the sides, and the boxes follow suit: a 100 x 20 rectangle with
    // radii of 15 has corners 15 wide and 10 high. Larger boxes would reach into neighbouring
    // corners and square those as well.
    const QSizeF corner(std::min(xRadius, r.width() / 2), std::min(yRadius, r.height() / 2));
    const std::pair<TCorner, QPointF> origins[] = {
        {TopLeft, r.topLeft()},
        {TopRight, {r.right() - corner.width(), r.top()}},
        {BottomLeft, {r.left(), r.bottom() - corner.height()}},
        {BottomRight, {r.right() - corner.width(), r.bottom() - corner.height()}},
    };
    for (const auto &[which, origin] : origins)
        if (!corners.Contains(which)) {
            QPainterPath square;
            square.addRect(QRectF(origin, corner));
            // The box spans exactly the area of the curve, so the union fills the gap outside the
            // arc and leaves the outline elsewhere unchanged.
            path = path.united(square);
        }
    return path;
}

// Qt turns leading and trailing round for right-to-left text.
Qt::Alignment horizontal(TTextAlign align)
{
    switch (align) {
    case TTextAlign::Center:
        return Qt::AlignHCenter;
    case TTextAlign::Leading:
        return Qt::AlignLeading;
    default:
        return Qt::AlignTrailing;
    }
}

// Leading means top and trailing bottom; text direction has no effect here.
Qt::Alignment vertical(TTextAlign align)
{
    switch (align) {
    case TTextAlign::Center:
        return Qt::AlignVCenter;
    case TTextAlign::Leading:
        return Qt::AlignTop;
    default:
        return Qt::AlignBottom;
    }
}
} // namespace

TBitmap::TBitmap()
    : FImage(std::make_unique<QImage>())
{
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const
{
    return FImage->width();
}

int TBitmap::Height() const
{
    return FImage->height();
}

bool TBitmap::IsEmpty() const
{
    return FImage->isNull();
}

void TBitmap::Assign(const TPersistent *source)
{
    // Null has to be tested before the cast, which would also give null and send it to the base
    // class.
    if (!source)
        SetImage(QImage());
    else if (auto *bitmap = dynamic_cast<const TBitmap *>(source))
        SetImage(bitmap->Image());
    else
        TPersistent::Assign(source);
}

void TBitmap::LoadFromFile(const String &fileName)
{
    // Read into a local image, so a failure leaves the old picture in place and raises no
    // OnChange.
    QImage image;
    // The isFile test insists on the exact name: given a name without an extension, Qt would
    // otherwise try the ones it knows and could load a different file.
    if (!QFileInfo(fileName).isFile() || !image.load(fileName))
        throw EBitmapLoadingFailed("Cannot load the picture " + fileName);
    SetImage(image);
}

// Every picture that is not null ends up as premultiplied ARGB32, whatever its source. OnChange
// follows each call, even with the same picture.
void TBitmap::SetImage(const QImage &image)
{
    *FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    OnChange(this);
}

TCanvas::TCanvas(QPainter &painter)
    : FPainter(painter), FFill(std::make_unique<TBrush>(TBrushKind::Solid, claBlack)), FFont(std::make_unique<TFont>())
{
    // Paired with the restore in the destructor: opacity, pen, font, hints and layout direction
    // set by the drawing methods don't leak into later painting.
    FPainter.save();
}

TCanvas::~TCanvas()
{
    FPainter.restore();
}

void TCanvas::FillRect(const TRectF &rect, Single xRadius, Single yRadius, TCorners corners, Single opacity)
{
    if (FFill->Kind() == TBrushKind::None)
        return;
    const QRectF r = toQt(rect);
    const QColor color = ToQColor(FFill->Color());
    // Opacity multiplies the colour's own alpha: 0.5 with an alpha of 128 paints at about a
    // quarter strength.
    FPainter.setOpacity(opacity);
    // One radius of zero is enough to make every corner square. Smoothing is off for this case, so
    // edges stay hard; each branch sets the hint because the previous call may have left it the
    // other way.
    if (xRadius <= 0 || yRadius <= 0 || corners.Empty()) {
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        FPainter.fillRect(r, color);
        return;
    }
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.fillPath(roundedRect(r, xRadius, yRadius, corners), color);
}

void TCanvas::DrawBitmap(const TBitmap &bitmap, const TRectF &source, const TRectF &destination, Single opacity,
                         bool highSpeed)
{
    // The source rectangle is in the bitmap's pixels, the destination in the painter's units; Qt
    // scales when their sizes differ.
    if (bitmap.IsEmpty())
        return;
    FPainter.setOpacity(opacity);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, !highSpeed);
    FPainter.drawImage(toQt(destination), bitmap.Image(), toQt(source));
}

void TCanvas::FillText(const TRectF &rect, const String &text, bool wordWrap, Single opacity, TFillTextFlags flags,
                       TTextAlign textAlign, TTextAlign vTextAlign)
{
    // Text takes its colour from the fill brush, so a brush of kind None hides text as well.
    if (FFill->Kind() == TBrushKind::None || text.isEmpty())
        return;
    FPainter.setFont(ToQFont(*FFont));
    FPainter.setPen(ToQColor(FFill->Color()));
    FPainter.setOpacity(opacity);
    // Decides which side leading is: with RightToLeft, leading text starts at the right edge.
    FPainter.setLayoutDirection(flags.Contains(RightToLeft) ? Qt::RightToLeft : Qt::LeftToRight);
    // TextSingleLine makes Qt treat line breaks in the text as spaces.
    const int wrap = wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    FPainter.drawText(toQt(rect), int(horizontal(textAlign) | vertical(vTextAlign)) | wrap, text);
}
