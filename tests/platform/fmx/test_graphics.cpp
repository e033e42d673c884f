/*
 * Checks the drawing classes by painting into images in memory and reading the pixels back,
 * without a window. painted() runs a callback on a canvas over a white image, and inkOf() reduces
 * the result to the box of changed pixels, so a test can compare positions instead of whole
 * pictures. The tests for bitmaps and brushes also count OnChange calls, to pin which operations
 * count as a change.
 */
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/fmx/graphics.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
QImage blank(int width, int height)
{
    // A new QImage has uninitialised pixels, so without the fill inkOf() would find random ink.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Paints on a white image through a canvas.
template <class F>
QImage painted(int width, int height, F paint)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    {
        // The inner block destroys the canvas before painter.end(), while the painter it draws
        // with is still active.
        TCanvas canvas(painter);
        paint(canvas);
    }
    painter.end();
    return image;
}

// The bounding box of the pixels that are not white.
QRect inkOf(const QImage &image)
{
    // A default QRect is null, and uniting it with another gives the other. The first ink pixel
    // therefore starts the box, and a blank image returns a null one.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}
} // namespace

TEST(TBitmap, LoadsAssignsAndEmpties)
{
    QTemporaryDir dir;
    const String file = dir.filePath("red.png");
    QImage red(6, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));

    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject *) { ++changes; };
    EXPECT_TRUE(bitmap.IsEmpty());
    bitmap.LoadFromFile(file);
    EXPECT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.Width(), 6);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Image().pixel(5, 3), qRgb(255, 0, 0));

    // A missing file and a folder both fail with the same exception.
    EXPECT_THROW(bitmap.LoadFromFile(dir.filePath("missing.png")), EBitmapLoadingFailed);
    EXPECT_THROW(bitmap.LoadFromFile(dir.path()), EBitmapLoadingFailed);
    EXPECT_EQ(bitmap.Width(), 6); // the old picture stays

    TBitmap copy;
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.Image().pixel(0, 0), qRgb(255, 0, 0));
    bitmap.Assign(nullptr);
    EXPECT_TRUE(bitmap.IsEmpty());
    // One change is the successful load and one the emptying. The two failed loads and being the
    // source of a copy add none.
    EXPECT_EQ(changes, 2);

    TBrush brush(TBrushKind::Solid, claRed);
    // The compiler accepts a brush as the source here, so the mismatch shows up at run time as an
    // exception.
    EXPECT_THROW(copy.Assign(&brush), EConvertError);
}

TEST(TBrush, ReportsOnlyRealChangesAndCopies)
{
    TStrokeBrush stroke(TBrushKind::None, claBlack);
    int changes = 0;
    stroke.OnChange = [&](TObject *) { ++changes; };
    stroke.SetColor(claBlack);
    stroke.SetKind(TBrushKind::None);
    // Thickness and dash were not given to the constructor; silence here shows that they start at
    // 1 and Solid.
    stroke.SetThickness(1);
    stroke.SetDash(TStrokeDash::Solid);
    EXPECT_EQ(changes, 0);
    stroke.SetColor(claYellow);
    stroke.SetKind(TBrushKind::Solid);
    stroke.SetThickness(2);
    stroke.SetDash(TStrokeDash::Dash);
    EXPECT_EQ(changes, 4);

    // Differs from stroke in all four properties, so a property that Assign forgot would show
    // below.
    TStrokeBrush copy(TBrushKind::None, claNull);
    copy.Assign(&stroke);
    EXPECT_EQ(copy.Color(), claYellow);
    EXPECT_EQ(copy.Kind(), TBrushKind::Solid);
    EXPECT_EQ(copy.Thickness(), 2);
    EXPECT_EQ(copy.Dash(), TStrokeDash::Dash);
    // Properties are looked up by name, and an enum value reads as its bare name.
    EXPECT_EQ(GetPropText(copy, "Dash"), "Dash");
    EXPECT_EQ(GetPropText(copy, "Kind"), "Solid");
}

TEST(TCanvas, FillRectCoversExactlyTheRectangle)
{
    const QImage image = painted(20, 20, [](TCanvas &canvas) {
        canvas.Fill()->SetColor(claLightskyblue);
        canvas.FillRect({3, 4, 12, 15}, 0, 0, AllCorners, 1);
    });
    // The canvas takes left, top, right and bottom with the far edges excluded, so {3, 4, 12, 15}
    // inks columns 3 to 11 and rows 4 to 14. The two QPoint corners are inclusive.
    EXPECT_EQ(inkOf(image), QRect(QPoint(3, 4), QPoint(11, 14)));
    EXPECT_EQ(image.pixel(3, 4), QColor::fromRgba(claLightskyblue).rgba());
    EXPECT_EQ(image.pixel(11, 14), QColor::fromRgba(claLightskyblue).rgba());
}

TEST(TCanvas, FillRectHonoursKindOpacityAndCorners)
{
    const QImage none = painted(10, 10, [](TCanvas &canvas) {
        canvas.Fill()->SetKind(TBrushKind::None);
        canvas.FillRect({0, 0, 10, 10}, 0, 0, AllCorners, 1);
    });
    EXPECT_TRUE(inkOf(none).isNull());

    const QImage half = painted(10, 10, [](TCanvas &canvas) { canvas.FillRect({0, 0, 10, 10}, 0, 0, AllCorners, 0.5f); });
    // The fill is black unless set, so half opacity over white gives about 255 * 0.5 = 128, with 2
    // allowed for rounding.
    EXPECT_NEAR(qRed(half.pixel(5, 5)), 128, 2);

    // Only the top left corner is rounded.
    const QImage rounded = painted(40, 40, [](TCanvas &canvas) {
        canvas.FillRect({0, 0, 40, 40}, 10, 10, TCorners{TopLeft}, 1);
    });
    // With radius 10 the arc is centred on (10, 10). The middle of the corner pixel is about 13.4
    // away from it, so the pixel stays white.
    EXPECT_EQ(rounded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(rounded.pixel(39, 0), qRgb(0, 0, 0));
    EXPECT_EQ(rounded.pixel(0, 39), qRgb(0, 0, 0));
    EXPECT_EQ(rounded.pixel(39, 39), qRgb(0, 0, 0));
    EXPECT_EQ(rounded.pixel(20, 20), qRgb(0, 0, 0));
}

TEST(TCanvas, DrawBitmapScalesTheSourceIntoTheDestination)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    TBitmap bitmap;
    bitmap.SetImage(picture);
    const QImage image = painted(30, 30, [&](TCanvas &canvas) {
        // The source rectangle takes just the right, blue pixel and stretches it to 15 x 15. Red
        // from its neighbour must not bleed in.
        canvas.DrawBitmap(bitmap, {1, 0, 2, 1}, {4, 5, 19, 20}, 1, true);
    });
    EXPECT_EQ(inkOf(image), QRect(4, 5, 15, 15));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
}

TEST(TCanvas, FillTextWritesInTheFillColourAlignedInItsRectangle)
{
    // Returns the ink box of a text laid out between x = 20 and x = 180. The 20 free pixels on
    // either side make text that spills over visible.
    auto text = [](TTextAlign align, TFillTextFlags flags = {}) {
        return inkOf(painted(200, 40, [&](TCanvas &canvas) {
            canvas.Fill()->SetColor(claBlue);
            canvas.Font()->SetSize(12);
            // The sample has tall letters and letters with tails, so its ink reaches both above
            // and below the middle of the line.
            canvas.FillText({20, 0, 180, 40}, "Ppblqoy", false, 1, flags, align, TTextAlign::Center);
        }));
    };
    const QRect leading = text(TTextAlign::Leading);
    const QRect trailing = text(TTextAlign::Trailing);
    ASSERT_FALSE(leading.isNull());
    // Leading text must start within 5 pixels of the left edge at 20, trailing text must end
    // within 5 of the right edge at 180.
    EXPECT_LT(leading.left(), 25);
    EXPECT_GT(trailing.right(), 175);
    EXPECT_LE(trailing.right(), 180);
    // Right to left reading turns the leading side into the right one.
    EXPECT_EQ(text(TTextAlign::Leading, {RightToLeft}).right(), trailing.right());
    // Vertically centred: about as much room above as below.
    EXPECT_NEAR(leading.top(), 40 - 1 - leading.bottom(), 4);
    EXPECT_EQ(leading.height(), trailing.height());

    const QImage blue = painted(200, 40, [](TCanvas &canvas) {
        canvas.Fill()->SetColor(claBlue);
        canvas.FillText({0, 0, 200, 40}, "W", false, 1, {}, TTextAlign::Center);
    });
    // Smoothed glyph edges mix blue with white, so one pixel of full blue is enough to prove the
    // text colour.
    bool pureBlue = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            pureBlue |= blue.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(pureBlue);
}
