#pragma once
// An image list of square pictures of one colour each (red, green, blue),
// read from files in a temporary folder, for the windows that show one.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/fmx/graphics.h"
#include "platform/fmx/imagelist.h"

class TTestPictures {
public:
    TTestPictures()
    {
        for (const QColor &colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(colour);
            const String path = FFolder.filePath(colour.name().mid(1) + ".png");
            EXPECT_TRUE(image.save(path));
            static_cast<TImageSourceItem *>(FList.Source()->Add())->SetFileName(path);
        }
    }

    TImageList &List() { return FList; }

    // bitmap holds the picture that the list gives for size and index.
    void ExpectPicture(const TBitmap &bitmap, TSizeF size, int index)
    {
        const TBitmap *expected = FList.Bitmap(size, index);
        ASSERT_NE(expected, nullptr);
        EXPECT_FALSE(bitmap.IsEmpty());
        EXPECT_EQ(bitmap.Image(), expected->Image());
    }

private:
    QTemporaryDir FFolder;
    TImageList FList{nullptr};
};
