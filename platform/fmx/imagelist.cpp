/*
 * Turns an item's file name into a bitmap fitted to a requested size and keeps the result for
 * later requests. Bitmap finds the item, then searches a map keyed by file name and rounded size;
 * on a miss readPicture reads the file and the outcome is stored. The bitmaps belong to the list,
 * so callers must not delete them.
 */
#include "platform/fmx/imagelist.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cmath>

#include "platform/fmx/graphics.h"

FMX_REGISTER_CLASS(TImageSourceItem, TCollectionItem, [](TPublisher<TImageSourceItem> &p) {
    p.Property("FileName", &TImageSourceItem::FileName, &TImageSourceItem::SetFileName);
});

FMX_REGISTER_CLASS(TCustomImageList, TComponent, [](TPublisher<TCustomImageList> &p) {
    p.Property("Source", &TCustomImageList::Source);
});

FMX_REGISTER_CLASS(TImageList, TCustomImageList);

namespace {
// The picture of the file fitted into width x height; a null image when
// the file cannot be read.
QImage readPicture(const String &fileName, int width, int height)
{
    QImageReader reader(QDir(":/images").filePath(fileName));
    const QSize own = reader.size();
    // A vector picture is drawn at the size; others are read and scaled.
    if (width > 0 && height > 0 && own.isValid())
        reader.setScaledSize(own.scaled(width, height, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // Needed when the reader could not tell the size before decoding and so was given no target
    // size.
    if (!image.isNull() && width > 0 && height > 0 && !own.isValid())
        image = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
} // namespace

TCustomImageList::TCustomImageList(TComponent *owner)
    : TComponent(owner), FSource(std::make_unique<TCollection>(TCollection::ItemsOf<TImageSourceItem>()))
{
}

TCustomImageList::~TCustomImageList() = default;

TBitmap *TCustomImageList::Bitmap(TSizeF size, int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    const String &fileName = static_cast<TImageSourceItem *>(FSource->Items(index))->FileName();
    if (fileName.isEmpty())
        return nullptr;
    // Sizes are rounded to whole pixels: 15.6 and 16.4 both become 16 and share one entry.
    const TKey key{fileName, int(std::lround(size.Width)), int(std::lround(size.Height))};
    auto it = FBitmaps.find(key);
    if (it == FBitmaps.end()) {
        const QImage image = readPicture(fileName, std::get<1>(key), std::get<2>(key));
        std::unique_ptr<TBitmap> bitmap;
        if (!image.isNull()) {
            bitmap = std::make_unique<TBitmap>();
            bitmap->SetImage(image);
        }
        // A failed read is stored as null too, so that file is not tried again at this size.
        it = FBitmaps.emplace(key, std::move(bitmap)).first;
    }
    return it->second.get();
}
