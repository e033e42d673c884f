#pragma once
// An image list of one-colour pictures written to a temporary folder, for
// the tests of what shows pictures.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <initializer_list>

#include "platform/fmx/imagelist.h"
#include "tests/support/test_env.h"

class TPictureList {
public:
    TPictureList(TComponent *owner, std::initializer_list<Qt::GlobalColor> colours) : FList(new TImageList(owner))
    {
        testenv::makeTempDir(FDir);
        for (Qt::GlobalColor colour : colours) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(colour);
            const QString path = FDir.filePath(QString("%1.png").arg(FList->Count()));
            image.save(path);
            static_cast<TImageSourceItem *>(FList->Source()->Add())->SetFileName(path);
        }
    }

    TImageList *List() const { return FList; }

    // The colour in the middle of an icon; invalid for an empty icon.
    static QColor ColourOf(const QIcon &icon)
    {
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    }

private:
    QTemporaryDir FDir;
    TImageList *FList;
};
