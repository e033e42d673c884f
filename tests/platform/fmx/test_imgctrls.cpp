/*
 * Checks that an image control keeps its own copy of an assigned bitmap and draws it scaled and
 * centred. Both tests feed it a picture that is red above and blue below, so that a grabbed pixel
 * tells which part, if either, was drawn there.
 */
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/fmx/forms.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/imgctrls.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

TEST(TImage, AssignCopiesThePicture)
{
    TBitmap source;
    source.SetImage(halves(10, 10));
    TImage image(nullptr);
    EXPECT_TRUE(image.Bitmap()->IsEmpty());
    image.Bitmap()->Assign(&source);
    // Emptying the source must not reach the control's picture.
    source.SetImage(QImage());
    EXPECT_EQ(image.Bitmap()->Width(), 10);
    image.SetBitmap(nullptr);
    EXPECT_TRUE(image.Bitmap()->IsEmpty());
}

TEST(TImage, DrawsThePictureToFitInTheMiddle)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(10, 10, 100, 60);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    TBitmap picture;
    picture.SetImage(halves(20, 20)); // drawn 60 x 60 from x 20
    image->Bitmap()->Assign(&picture);
    const QImage shown = image->Presentation()->grab().toImage();
    // The scale is the smaller of 100/20 and 60/20, so 3: the picture covers x 20 to 79, red down
    // to y 29 and blue from y 30. The points at x 10 and x 90 lie in the margins.
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(90, 50), QColor(Qt::blue));
    image->Bitmap()->Assign(nullptr);
    EXPECT_NE(image->Presentation()->grab().toImage().pixelColor(50, 10), QColor(Qt::red));
    delete form;
}
} // namespace
