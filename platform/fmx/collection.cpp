/*
 * Items are made by the collection's factory and owned by it, and they find their index by
 * searching for themselves, so an index stays right after deletions.
 */
#include "platform/fmx/collection.h"

#include <algorithm>

FMX_REGISTER_CLASS(TCollectionItem, TPersistent);
FMX_REGISTER_CLASS(TCollection, TPersistent);

int TCollectionItem::Index() const
{
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->Items(i) == this)
            return i;
    return -1;
}

TCollectionItem *TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EArgumentException(QString("Collection index out of bounds (%1)").arg(index));
    return FItems[size_t(index)].get();
}

TCollectionItem *TCollection::Add()
{
    FItems.emplace_back(FNewItem(this));
    return FItems.back().get();
}

void TCollection::Delete(int index)
{
    // Called for its range check, which throws before erase could see a bad index.
    Items(index);
    FItems.erase(FItems.begin() + index);
}
