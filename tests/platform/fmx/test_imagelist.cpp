/*
 * Checks that an image list loads the pictures named by its source items, in their order, and
 * returns them fitted to the size asked for. The fixture writes small files of one colour each, so
 * a single pixel tells which file was loaded and the bitmap's size tells how it was scaled. Items
 * without a usable picture keep their place in the count but give no bitmap.
 */
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/graphics.h"
#include "platform/fmx/imagelist.h"
#include "tests/platform/fmx/fmx_test.h"
#include "tests/support/test_env.h"

class TPictureForm : public TForm {
    FMX_CLASS(TPictureForm)

public:
    using TForm::TForm;
    TImageList *Pictures = nullptr;
};
FMX_REGISTER_CLASS(TPictureForm, TForm, [](TPublisher<TPictureForm> &p) {
    // Lets the reader store the object named Pictures in this field.
    p.Field("Pictures", &TPictureForm::Pictures);
});

namespace {
// Picture files of one colour each, 40 x 20, in a temporary folder.
struct PictureFiles : ::testing::Test {
    QTemporaryDir dir;
    String red, blue, broken;

    void SetUp() override
    {
        testenv::makeTempDir(dir);
        red = write("red.png", Qt::red);
        blue = write("blue.png", Qt::blue);
        broken = dir.filePath("broken.png");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text reaches the disk at the latest when file goes out of scope at the end of SetUp,
        // before a test reads it.
        file.write("not a picture");
    }
    String write(const char *name, Qt::GlobalColor colour)
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(colour);
        const String path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // One entry of the Source list as resource text. The name goes between the quotes as it is, so
    // it must not contain a quote itself.
    static String item(const String &fileName) { return "    item\n      FileName = '" + fileName + "'\n    end\n"; }
};

TEST_F(PictureFiles, AResourceNamesThePicturesInIndexOrder)
{
    TPictureForm form(nullptr);
    ReadComponentText(form,
                      "object PictureForm: TPictureForm\n  object Pictures: TImageList\n    Source = <\n" +
                          item(blue) + item(red) + item(broken) + item("missing.png") + "    >\n  end\nend\n",
                      "pictures.fmx");
    ASSERT_EQ(form.Pictures->Count(), 4);
    // A size of {0, 0} asks for the picture in its own size, 40 x 20 here.
    TBitmap *first = form.Pictures->Bitmap({0, 0}, 0);
    TBitmap *second = form.Pictures->Bitmap({0, 0}, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Image().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(second->Image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(std::make_pair(first->Width(), first->Height()), std::make_pair(40, 20));
    // In turn: a file that is no picture, a missing file, an index past the end and a negative
    // one.
    for (int index : {2, 3, 4, -1})
        EXPECT_EQ(form.Pictures->Bitmap({16, 16}, index), nullptr) << index;
}

// A size to ask for and the dimensions that the 40 x 20 picture should then have.
struct FitCase {
    TSizeF Size;
    int Width, Height;
};

TEST_F(PictureFiles, PicturesFitTheSizeAskedForAndAreKept)
{
    TImageList list(nullptr);
    static_cast<TImageSourceItem *>(list.Source()->Add())->SetFileName(red);
    // The smaller of the two ratios sets the scale, so the shape is kept. For 128 x 128 it is 128
    // / 40 = 3.2, giving 128 x 64. For 15 x 15 it is 0.375, and the height of 7.5 becomes 7. For
    // 80 x 20 the height allows a factor of 1, so the picture stays 40 x 20.
    const FitCase cases[] = {{{128, 128}, 128, 64}, {{15, 15}, 15, 7}, {{20, 40}, 20, 10}, {{80, 20}, 40, 20}};
    for (const FitCase &c : cases) {
        TBitmap *bitmap = list.Bitmap(c.Size, 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(std::make_pair(bitmap->Width(), bitmap->Height()), std::make_pair(c.Width, c.Height))
            << c.Size.Width << " x " << c.Size.Height;
        // Asking again for the same size returns the same bitmap, not a new copy.
        EXPECT_EQ(list.Bitmap(c.Size, 0), bitmap);
    }
    // Sizes that differ by one unit have separate bitmaps.
    EXPECT_NE(list.Bitmap({15, 15}, 0), list.Bitmap({16, 16}, 0));
}

TEST(TImageList, AnEmptyListHasNoPictures)
{
    TImageList list(nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Bitmap({16, 16}, 0), nullptr);
    // An item without a file name counts, yet has no picture to give.
    list.Source()->Add();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Bitmap({16, 16}, 0), nullptr);
}
} // namespace
