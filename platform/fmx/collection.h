#pragma once
// Collections: lists of items that a class owns and a form resource fills
// (Name = <item ... end item ... end>). The item class publishes the
// properties an item takes.
#include <functional>
#include <memory>
#include <vector>

#include "platform/fmx/published.h"

class TCollection;

class TCollectionItem : public TPersistent {
    FMX_CLASS(TCollectionItem)

public:
    explicit TCollectionItem(TCollection *collection) : FCollection(collection) {}

    TCollection *Collection() const { return FCollection; }
    int Index() const;

private:
    TCollection *FCollection;
};

class TCollection : public TPersistent {
    FMX_CLASS(TCollection)

public:
    using TItemFactory = std::function<TCollectionItem *(TCollection *)>;
    explicit TCollection(TItemFactory newItem) : FNewItem(std::move(newItem)) {}
    // A collection of items of class T, made with T(collection).
    template <class T>
    static TItemFactory ItemsOf()
    {
        return [](TCollection *c) -> TCollectionItem * { return new T(c); };
    }

    int Count() const { return int(FItems.size()); }
    TCollectionItem *Items(int index) const;
    TCollectionItem *Add();
    void Delete(int index);
    void Clear() { FItems.clear(); }

private:
    TItemFactory FNewItem;
    std::vector<std::unique_ptr<TCollectionItem>> FItems;
};
