#pragma once
// What the typed lists share: a core list whose items are heap blocks of one
// type, owned here and released when they leave the list.
#include "utility/tkxpointerlist.h"

#include <memory>
#include <utility>

template <typename Block>
class TKxOwnedBlocks {
public:
    TKxOwnedBlocks() : List(std::make_unique<TKxPointerList>()) {}
    ~TKxOwnedBlocks() { ReleaseFrom(0); }
    TKxOwnedBlocks(const TKxOwnedBlocks &) = delete;
    TKxOwnedBlocks &operator=(const TKxOwnedBlocks &) = delete;

    int32 Count() const { return List->Count(); }
    bool IsEmpty() const { return List->IsEmpty(); }

    // The block at index; null for an index outside 0..Count-1 (no block is null).
    Block *At(int32 index) const { return static_cast<Block *>(List->ItemByPos(index)); }

    template <typename... Fields>
    int32 Add(Fields &&...fields)
    {
        std::unique_ptr<Block> block(new Block{std::forward<Fields>(fields)...});
        List->Add(block.get());
        block.release();
        return 0;
    }

    template <typename... Fields>
    int32 Insert(int32 index, Fields &&...fields)
    {
        if (!IsValidIndex(index))
            return -1;
        std::unique_ptr<Block> block(new Block{std::forward<Fields>(fields)...});
        const int32 result = List->Insert(index, block.get());
        if (result == 0)
            block.release();
        return result;
    }

    int32 Delete(int32 index)
    {
        if (!IsValidIndex(index))
            return -1;
        delete At(index);
        return List->Delete(index);
    }

    int32 DeleteFrom(int32 index)
    {
        if (!IsValidIndex(index))
            return -1;
        ReleaseFrom(index);
        return List->DeleteFrom(index);
    }

    int32 Clear()
    {
        ReleaseFrom(0);
        return List->Clear();
    }

    int32 MoveFrom(TKxOwnedBlocks &other)
    {
        if (&other == this)
            return 0;
        Clear();
        return List->MoveFrom(*other.List);
    }

    int32 AppendList(TKxOwnedBlocks &other) { return List->AppendList(*other.List); }

    int32 Exchange(int32 i, int32 j) { return List->Exchange(i, j); }

    // Exchange sort: the elements now at i and j swap places whenever the one
    // at j belongs before the one at i.
    template <typename BelongsBefore>
    int32 ExchangeSort(BelongsBefore belongsBefore)
    {
        for (int32 i = 0; i + 1 < Count(); ++i)
            for (int32 j = i + 1; j < Count(); ++j)
                if (belongsBefore(*At(j), *At(i)))
                    List->Exchange(i, j);
        return 0;
    }

    // Index of the first block that matches, -1 when none does.
    template <typename Matches>
    int32 IndexWhere(Matches matches) const
    {
        for (int32 i = 0; i < Count(); ++i)
            if (matches(*At(i)))
                return i;
        return -1;
    }

    // Appends a copy of every block to target, in order.
    void CopyInto(TKxOwnedBlocks &target) const
    {
        for (int32 i = 0; i < Count(); ++i)
            target.Add(*At(i));
    }

private:
    bool IsValidIndex(int32 index) const { return index >= 0 && index < Count(); }

    // Releases the blocks from index to the end; their nodes stay for the caller to cut.
    void ReleaseFrom(int32 index)
    {
        for (int32 i = index; i < Count(); ++i)
            delete At(i);
    }

    std::unique_ptr<TKxPointerList> List;
};
