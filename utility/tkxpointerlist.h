#pragma once
// A doubly linked list of untyped item pointers with a position cache. An
// access by index walks from the nearest known node: the cached one, either
// end, or where the previous walk ended (a hint forgotten whenever a node is
// linked or unlinked), so a loop by index is linear. Walks never move the
// cache. The list
// stores and orders pointers only; it never looks at, copies or releases what
// an item points to.
#include "platform/rtl/types.h"

#include <memory>

struct TKxListNode {
    TKxListNode *Next;
    TKxListNode *Prev;
    Pointer Item; // null is a legal item
};

struct TKxListPositionCache {
    int32 Index;       // -1 while the list is empty
    TKxListNode *Node; // the node at Index; null while the list is empty
};

// Operations that take another list treat this list itself given as the
// other list as a no-op: nothing changes and the result is 0.
class TKxPointerList {
public:
    TKxPointerList();
    ~TKxPointerList();
    TKxPointerList(const TKxPointerList &) = delete;
    TKxPointerList &operator=(const TKxPointerList &) = delete;

    int32 Clear();
    int32 Add(Pointer item);
    int32 AddLast(Pointer item);
    int32 AddEmpty();
    int32 AddFirst(Pointer item);
    int32 AppendList(TKxPointerList &other);
    int32 PrependList(TKxPointerList &other);
    int32 AppendItemsOf(const TKxPointerList &other);
    int32 Insert(int32 index, Pointer item);

    int32 Count() const { return ItemCount; }
    bool IsEmpty() const { return ItemCount == 0; }
    Pointer ItemByPos(int32 index) const;
    TKxListNode *NodeByPos(int32 index) const;
    int32 SetItemByPos(int32 index, Pointer item);
    Pointer First() const;
    Pointer Last() const;

    Pointer ExtractFirst();
    Pointer ExtractLast();
    int32 DeleteFirst();
    int32 DeleteLast();
    int32 Delete(int32 index);
    int32 DeleteFrom(int32 index);
    int32 SetCount(int32 count);
    int32 Pack();
    int32 IndexOf(Pointer item) const;
    int32 CachedIndex() const { return PositionCache->Index; }
    int32 PrintItemPointers() const;

    // Splicing another list in, taking it over, extracting and copying.
    int32 InsertList(int32 a, TKxPointerList &other);
    int32 MoveRangeFrom(int32 a, TKxPointerList &other, int32 b, int32 c);
    int32 MoveFrom(TKxPointerList &other);
    std::unique_ptr<TKxPointerList> ExtractRange(int32 a, int32 b);
    std::unique_ptr<TKxPointerList> CopyItem(int32 a) const;
    std::unique_ptr<TKxPointerList> CopyRange(int32 a, int32 b) const; // null for a bad range
    std::unique_ptr<TKxPointerList> Clone() const;

    // Reordering within the list.
    int32 Move(int32 a, int32 b);
    int32 MoveRange(int32 a, int32 b, int32 c);
    int32 Exchange(int32 a, int32 b);
    // A range given backwards (a > b or c > e) is refused with -1.
    int32 ExchangeRanges(int32 a, int32 b, int32 c, int32 e);
    int32 Reverse();

    // Removing ranges.
    int32 DeleteRange(int32 a, int32 b);
    int32 DeleteCount(int32 a, int32 n);
    int32 DeleteAtMost(int32 a, int32 n);
    int32 DeleteUpTo(int32 a);

    int32 CountNodes() const;
    static int32 CountNodesBetween(const TKxListNode *start, const TKxListNode *end);

private:
    friend class TKxPointerListProbe; // read-only access for the tests' invariant checks

    bool IsValidIndex(int32 index) const { return index >= 0 && index < ItemCount; }
    TKxListNode *WalkTo(int32 index) const;
    TKxListPositionCache NearestStart(int32 index) const;
    void ForgetWalkHint() { WalkHint = {-1, nullptr}; }
    void SetCache(int32 index, TKxListNode *node);
    void BecomeEmpty();
    void TakeChainOf(TKxPointerList &other);
    void LinkBefore(TKxListNode *node, TKxListNode *first, TKxListNode *last);
    void LinkAfter(TKxListNode *node, TKxListNode *first, TKxListNode *last);
    void Detach(TKxListNode *first, TKxListNode *last);
    void Join(TKxListNode *left, TKxListNode *right);
    void SwapRuns(TKxListNode *p1, TKxListNode *p2, TKxListNode *q1, TKxListNode *q2);
    void RemoveAt(int32 index, TKxListNode *node);
    void RemoveRun(int32 a, TKxListNode *first, TKxListNode *last, int32 n,
                   int32 fallbackIndex, TKxListNode *fallback);
    void ReleaseDetached(TKxListNode *first);
    static void ReleaseChain(TKxListNode *node);

    TKxListNode *FirstNode;
    TKxListNode *LastNode;
    int32 ItemCount;
    TKxListPositionCache *PositionCache;
    mutable TKxListPositionCache WalkHint{-1, nullptr}; // where the last walk ended
};
