#pragma once
// Image lists: numbered pictures for actions, menus, buttons and grids. A
// form resource names the pictures by their files in the program's images/
// folder, which is built into the program under ":/images"; the first item
// is picture 0:
//
//   object pImageList: TbwImageList
//     Source = <
//       item
//         FileName = 'help.png'
//       end
//       item
//         FileName = 'about.png'
//       end>
//   end
//
// An absolute FileName is read from there instead.
#include <map>
#include <memory>
#include <tuple>

#include "platform/fmx/collection.h"
#include "platform/fmx/component.h"
#include "platform/fmx/types.h"

class TBitmap;

class TImageSourceItem : public TCollectionItem {
    FMX_CLASS(TImageSourceItem)

public:
    using TCollectionItem::TCollectionItem;

    const String &FileName() const { return FFileName; }
    void SetFileName(const String &fileName) { FFileName = fileName; }

private:
    String FFileName;
};

class TCustomImageList : public TComponent {
    FMX_CLASS(TCustomImageList)

public:
    explicit TCustomImageList(TComponent *owner);
    ~TCustomImageList() override;

    // The pictures' items, in index order.
    TCollection *Source() const { return FSource.get(); }
    int Count() const { return FSource->Count(); }
    // Picture index made to fit size, keeping its proportions (a size of 0
    // keeps the picture's own); null when no picture has that index or its
    // file cannot be read. The list keeps the bitmap.
    TBitmap *Bitmap(TSizeF size, int index);

private:
    using TKey = std::tuple<String, int, int>;

    std::unique_ptr<TCollection> FSource;
    std::map<TKey, std::unique_ptr<TBitmap>> FBitmaps;
};

class TImageList : public TCustomImageList {
    FMX_CLASS(TImageList)

public:
    using TCustomImageList::TCustomImageList;
};
