/*
 * Keeps a doubly linked chain, its count and a cached position consistent while items are added,
 * removed, copied, reordered or spliced between lists. Access by index runs from NodeByPos through
 * WalkTo to NearestStart, and the walk moves node by node from there. Relinking goes through Join,
 * which maintains both ends and drops the walk hint; Reverse swaps the links itself. Join touches
 * neither ItemCount nor the cache, so each operation that changes positions corrects those as
 * well. Between calls the cache must name a live node at its exact index, or be (-1, null) when
 * the list is empty, because later walks start from it unchecked.
 */
#include "utility/tkxpointerlist.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

TKxPointerList::TKxPointerList()
    : FirstNode(nullptr), LastNode(nullptr), ItemCount(0),
      PositionCache(new TKxListPositionCache{-1, nullptr})
{
}

TKxPointerList::~TKxPointerList()
{
    ReleaseChain(FirstNode);
    delete PositionCache;
}

// ---- links and bookkeeping -------------------------------------------------

namespace {
// Within this many steps of the cached node a walk starts there without
// looking for a nearer start.
constexpr int32 NearCache = 16;

int32 Distance(int32 from, int32 to)
{
    return from < to ? to - from : from - to;
}
} // namespace

// The known node nearest to index: the cache, either end or the walk hint.
TKxListPositionCache TKxPointerList::NearestStart(int32 index) const
{
    TKxListPositionCache best = *PositionCache;
    // A cache at most 16 steps away wins even when another start is nearer. Otherwise, with 100
    // items, the cache at 0 and the hint at 49, index 50 has distances 50, 50, 49 and 1, so the
    // walk starts at the hint.
    if (Distance(best.Index, index) <= NearCache)
        return best;
    const TKxListPositionCache others[] = {{0, FirstNode}, {ItemCount - 1, LastNode}, WalkHint};
    // The null test skips a forgotten hint, whose index -1 would otherwise look close to low
    // positions. The strict comparison keeps the earlier candidate on a tie.
    for (const TKxListPositionCache &start : others)
        if (start.Node && Distance(start.Index, index) < Distance(best.Index, index))
            best = start;
    return best;
}

// Walks to the node at index from the nearest known node; the cache stays put.
// Null only when the chain ends before the index is reached.
TKxListNode *TKxPointerList::WalkTo(int32 index) const
{
    const TKxListPositionCache start = NearestStart(index);
    TKxListNode *node = start.Node;
    // At most one of the two loops runs: this one when the start lies before index, the next when
    // it lies after.
    for (int32 at = start.Index; node && at < index; ++at)
        node = node->Next;
    for (int32 at = start.Index; node && at > index; --at)
        node = node->Prev;
    // The hint is mutable, so even const lookups write to the list; concurrent readers need a lock
    // of their own.
    if (node)
        WalkHint = {index, node};
    return node;
}

void TKxPointerList::SetCache(int32 index, TKxListNode *node)
{
    PositionCache->Index = index;
    PositionCache->Node = node;
}

// Forgets the chain without releasing it.
void TKxPointerList::BecomeEmpty()
{
    ForgetWalkHint();
    FirstNode = nullptr;
    LastNode = nullptr;
    ItemCount = 0;
    SetCache(-1, nullptr);
}

// Takes over the other list's nodes, count and cache; the other ends empty.
void TKxPointerList::TakeChainOf(TKxPointerList &other)
{
    // Overwrites the chain fields without freeing anything, so this list must already be empty or
    // cleared, and other must be a different list. The cache contents are copied, not the pointer,
    // as each list deletes its own cache object.
    ForgetWalkHint();
    FirstNode = other.FirstNode;
    LastNode = other.LastNode;
    ItemCount = other.ItemCount;
    *PositionCache = *other.PositionCache;
    other.BecomeEmpty();
}

// Makes right follow left; a null side is an end of the list.
void TKxPointerList::Join(TKxListNode *left, TKxListNode *right)
{
    // Each relink can shift positions, so the hint goes first. A null side updates only its own
    // end: joining the old last node to a new one leaves LastNode as it was, and the caller must
    // set it.
    ForgetWalkHint();
    if (left)
        left->Next = right;
    else
        FirstNode = right;
    if (right)
        right->Prev = left;
    else
        LastNode = left;
}

void TKxPointerList::LinkBefore(TKxListNode *node, TKxListNode *first, TKxListNode *last)
{
    // The order matters: the second Join overwrites node->Prev, which the first still has to read.
    Join(node->Prev, first);
    Join(last, node);
}

void TKxPointerList::LinkAfter(TKxListNode *node, TKxListNode *first, TKxListNode *last)
{
    // The tail is joined first, because the second Join overwrites node->Next.
    Join(last, node->Next);
    Join(node, first);
}

// Unlinks the run first..last, leaving it a chain of its own; the count and
// the cache are the caller's business.
void TKxPointerList::Detach(TKxListNode *first, TKxListNode *last)
{
    // For a run that spans the whole list both sides are null, and Join sets FirstNode and
    // LastNode to null. The run's outer links are cleared only after they have been read here.
    Join(first->Prev, last->Next);
    first->Prev = nullptr;
    last->Next = nullptr;
}

// Swaps the places of the run p1..p2 and the later run q1..q2; the nodes
// between them keep their place and order.
void TKxPointerList::SwapRuns(TKxListNode *p1, TKxListNode *p2, TKxListNode *q1, TKxListNode *q2)
{
    // The outer neighbours are read before any Join changes them. They may be null, in which case
    // Join moves the list's ends.
    TKxListNode *before = p1->Prev;
    TKxListNode *after = q2->Next;
    // Adjacent runs have no middle; the general path would take q1 and p2 for its ends and tie the
    // chain into a loop. Here before, p, q, after becomes before, q, p, after.
    if (p2->Next == q1) {
        Join(before, q1);
        Join(q2, p1);
        Join(p2, after);
        return;
    }
    TKxListNode *middleFirst = p2->Next;
    TKxListNode *middleLast = q1->Prev;
    Join(before, q1);
    Join(q2, middleFirst);
    Join(middleLast, p1);
    Join(p2, after);
}

// Removes the node at index. A cache on it moves to the following node, or to
// the preceding one when it was the last.
void TKxPointerList::RemoveAt(int32 index, TKxListNode *node)
{
    TKxListPositionCache &cache = *PositionCache;
    if (cache.Index > index)
        --cache.Index;
    else if (cache.Index == index) {
        // The following node slides into this index, so only the node pointer changes. Removing
        // the sole item gives (-1, null), the empty state. This has to happen before Detach clears
        // the node's links.
        if (node->Next)
            cache.Node = node->Next;
        else
            SetCache(index - 1, node->Prev);
    }
    Detach(node, node);
    ReleaseDetached(node);
}

// Removes the n nodes a..a + n - 1 (first..last). A cache among them moves to
// the node that followed them, or else to the fallback.
void TKxPointerList::RemoveRun(int32 a, TKxListNode *first, TKxListNode *last, int32 n,
                               int32 fallbackIndex, TKxListNode *fallback)
{
    // With nodes 2..4 removed (a = 2, n = 3), a cache at 6 becomes 3, and a cache at 3 becomes 2
    // on the node that was at 5. The fallback is used only when the run reaches the end of the
    // list.
    TKxListPositionCache &cache = *PositionCache;
    if (cache.Index >= a + n)
        cache.Index -= n;
    else if (cache.Index >= a) {
        if (last->Next)
            SetCache(a, last->Next);
        else
            SetCache(fallbackIndex, fallback);
    }
    Detach(first, last);
    ReleaseDetached(first);
}

// Releases a chain that has been detached from this list, counting it out.
void TKxPointerList::ReleaseDetached(TKxListNode *first)
{
    while (first) {
        // Next is read before the node is deleted. The loop stops at null, so the run must have
        // been cut off by Detach first, or the nodes after it would be freed too.
        TKxListNode *next = first->Next;
        delete first;
        --ItemCount;
        first = next;
    }
    // Resets the cache as well, which covers a fallback node that was itself part of the released
    // run.
    if (ItemCount == 0)
        BecomeEmpty();
}

// Frees the nodes only and leaves the list's fields pointing at them; callers either reset the
// fields or are destroying the list.
void TKxPointerList::ReleaseChain(TKxListNode *node)
{
    while (node) {
        TKxListNode *next = node->Next;
        delete node;
        node = next;
    }
}

// ---- elements ----------------------------------------------------------------

int32 TKxPointerList::Clear()
{
    ReleaseChain(FirstNode);
    BecomeEmpty();
    return 0;
}

int32 TKxPointerList::Add(Pointer item)
{
    auto *node = new TKxListNode{nullptr, LastNode, item};
    // In an empty list LastNode is null, so Join sets FirstNode to the new node. LastNode has to
    // be set by hand in both cases.
    Join(LastNode, node);
    LastNode = node;
    // Appending shifts no position, so the cache needs setting only for the first item.
    if (++ItemCount == 1)
        SetCache(0, node);
    return 0;
}

int32 TKxPointerList::AddLast(Pointer item)
{
    return Add(item);
}

int32 TKxPointerList::AddEmpty()
{
    return Add(nullptr);
}

int32 TKxPointerList::AddFirst(Pointer item)
{
    auto *node = new TKxListNode{FirstNode, nullptr, item};
    Join(node, FirstNode);
    FirstNode = node;
    // A cache at 0 stays at 0 and takes the new node; at any other index it stays with its node,
    // which is now one place further on.
    if (++ItemCount == 1)
        SetCache(0, node);
    else if (PositionCache->Index == 0)
        PositionCache->Node = node;
    else
        ++PositionCache->Index;
    return 0;
}

int32 TKxPointerList::AppendList(TKxPointerList &other)
{
    if (&other == this || other.IsEmpty())
        return 0;
    // An empty list has no cache of its own to keep, so it adopts the other's along with the
    // chain. Otherwise this list's cache stays and the other's is dropped.
    if (IsEmpty()) {
        TakeChainOf(other);
        return 0;
    }
    Join(LastNode, other.FirstNode);
    LastNode = other.LastNode;
    ItemCount += other.ItemCount;
    // Must come last: it wipes the ends and the count read just above, and leaves other without a
    // claim on the moved nodes.
    other.BecomeEmpty();
    return 0;
}

int32 TKxPointerList::PrependList(TKxPointerList &other)
{
    if (&other == this || other.IsEmpty())
        return 0;
    if (IsEmpty()) {
        TakeChainOf(other);
        return 0;
    }
    Join(other.LastNode, FirstNode);
    FirstNode = other.FirstNode;
    ItemCount += other.ItemCount;
    // The cache stays on its node, which moved back by the number of nodes put in front.
    PositionCache->Index += other.ItemCount;
    other.BecomeEmpty();
    return 0;
}

int32 TKxPointerList::AppendItemsOf(const TKxPointerList &other)
{
    // Without this test the loop would never end, as each Add would extend the chain being walked.
    if (&other == this)
        return 0;
    for (const TKxListNode *node = other.FirstNode; node; node = node->Next)
        Add(node->Item);
    return 0;
}

int32 TKxPointerList::Insert(int32 index, Pointer item)
{
    // The index must name an existing item, so Insert can neither append at Count nor fill an
    // empty list; Add does both.
    if (!IsValidIndex(index))
        return -1;
    TKxListNode *at = WalkTo(index);
    if (!at)
        return -1;
    auto *node = new TKxListNode{nullptr, nullptr, item};
    LinkBefore(at, node, node);
    ++ItemCount;
    // A cache at the insertion index keeps its index and takes the new node. With index 2, a cache
    // at 2 stays at 2 and a cache at 5 becomes 6.
    if (index == PositionCache->Index)
        PositionCache->Node = node;
    else if (index < PositionCache->Index)
        ++PositionCache->Index;
    return 0;
}

// Null means either a bad index or a stored null item; NodeByPos tells the two apart.
Pointer TKxPointerList::ItemByPos(int32 index) const
{
    const TKxListNode *node = NodeByPos(index);
    return node ? node->Item : nullptr;
}

TKxListNode *TKxPointerList::NodeByPos(int32 index) const
{
    return IsValidIndex(index) ? WalkTo(index) : nullptr;
}

int32 TKxPointerList::SetItemByPos(int32 index, Pointer item)
{
    TKxListNode *node = NodeByPos(index);
    if (!node)
        return -1;
    node->Item = item;
    return 0;
}

Pointer TKxPointerList::First() const
{
    return FirstNode ? FirstNode->Item : nullptr;
}

Pointer TKxPointerList::Last() const
{
    return LastNode ? LastNode->Item : nullptr;
}

Pointer TKxPointerList::ExtractFirst()
{
    if (IsEmpty())
        return nullptr;
    // The item is read before RemoveAt deletes its node. A null result can also be a stored null,
    // so test IsEmpty beforehand to tell.
    Pointer item = FirstNode->Item;
    RemoveAt(0, FirstNode);
    return item;
}

Pointer TKxPointerList::ExtractLast()
{
    if (IsEmpty())
        return nullptr;
    Pointer item = LastNode->Item;
    RemoveAt(ItemCount - 1, LastNode);
    return item;
}

int32 TKxPointerList::DeleteFirst()
{
    if (IsEmpty())
        return -1;
    RemoveAt(0, FirstNode);
    return 0;
}

int32 TKxPointerList::DeleteLast()
{
    if (IsEmpty())
        return -1;
    RemoveAt(ItemCount - 1, LastNode);
    return 0;
}

int32 TKxPointerList::Delete(int32 index)
{
    TKxListNode *node = NodeByPos(index);
    if (!node)
        return -1;
    RemoveAt(index, node);
    return 0;
}

int32 TKxPointerList::DeleteFrom(int32 index)
{
    if (!IsValidIndex(index))
        return -1;
    if (index == 0)
        return Clear();
    TKxListNode *node = WalkTo(index);
    if (!node)
        return -2;
    // The run ends at LastNode and has no follower, so a cache inside it always goes to the node
    // before index. That node exists, since index 0 was handled by Clear.
    RemoveRun(index, node, LastNode, ItemCount - index, index - 1, node->Prev);
    return 0;
}

int32 TKxPointerList::SetCount(int32 count)
{
    if (count <= 0)
        return Clear();
    // Growing pads the list with null items. Shrinking 7 items to 4 deletes positions 4..6; a
    // count of zero or less clears the list.
    while (ItemCount < count)
        AddEmpty();
    if (count < ItemCount)
        DeleteFrom(count);
    return 0;
}

int32 TKxPointerList::Pack()
{
    bool removed = false;
    // Counts the items kept so far, which is also the node's current index, because the nulls
    // before it are already gone. For A, null, B, null the removals happen at 1 and then at 2.
    int32 position = 0;
    for (TKxListNode *node = FirstNode; node;) {
        TKxListNode *next = node->Next;
        if (node->Item)
            ++position;
        else {
            RemoveAt(position, node);
            removed = true;
        }
        node = next;
    }
    // 0 means at least one null was removed, 1 that there was nothing to remove.
    return removed ? 0 : 1;
}

int32 TKxPointerList::IndexOf(Pointer item) const
{
    if (IsEmpty())
        return -1;
    // With duplicates the cached one wins over the first: in A, B, A with the cache at 2, looking
    // for A gives 2. Node is non-null here because the list isn't empty.
    if (PositionCache->Node->Item == item)
        return PositionCache->Index;
    int32 position = 0;
    for (const TKxListNode *node = FirstNode; node; node = node->Next, ++position)
        if (node->Item == item)
            return position;
    return -1;
}

int32 TKxPointerList::PrintItemPointers() const
{
    std::printf("- pointers to objects in the list ----------\n");
    for (int32 i = 0; i < ItemCount; ++i)
        std::printf("List->ItemByPos(%i):%p\n", i, ItemByPos(i));
    return 0;
}

// ---- another list ----------------------------------------------------------

int32 TKxPointerList::InsertList(int32 a, TKxPointerList &other)
{
    if (&other == this)
        return 0;
    if (!IsValidIndex(a))
        return -1;
    TKxListNode *at = WalkTo(a);
    if (!at)
        return -2;
    if (other.IsEmpty())
        return 0;
    const int32 moved = other.ItemCount;
    LinkBefore(at, other.FirstNode, other.LastNode);
    ItemCount += moved;
    // Unlike Insert, a cache at a stays with its node and moves on by the number of nodes spliced
    // in.
    if (PositionCache->Index >= a)
        PositionCache->Index += moved;
    other.BecomeEmpty();
    return 0;
}

// Moves other's items b..c, both included, in front of the item at a. All checks and walks come
// before the first change, so a negative result leaves both chains as they were. An empty list has
// no valid a and gets -1.
int32 TKxPointerList::MoveRangeFrom(int32 a, TKxPointerList &other, int32 b, int32 c)
{
    if (&other == this)
        return 0;
    if (!IsValidIndex(a))
        return -1;
    if (b < 0 || c >= other.ItemCount)
        return -2;
    if (c < b)
        return -3;
    TKxListNode *at = WalkTo(a);
    if (!at)
        return -4;
    TKxListNode *first = other.WalkTo(b);
    TKxListNode *last = other.WalkTo(c);
    if (!first || !last)
        return -5;
    const int32 moved = c - b + 1;

    TKxListPositionCache &otherCache = *other.PositionCache;
    if (otherCache.Index > c)
        otherCache.Index -= moved;
    else if (otherCache.Index >= b) {
        if (last->Next)
            other.SetCache(b, last->Next);
        else
            other.SetCache(b - 1, first->Prev); // (-1, null) when nothing stays
    }
    // Called on other, since Join edits the ends of the list it runs on; LinkBefore below then
    // works on this list's ends.
    other.Detach(first, last);
    other.ItemCount -= moved;
    if (other.ItemCount == 0)
        other.BecomeEmpty();

    LinkBefore(at, first, last);
    ItemCount += moved;
    if (PositionCache->Index >= a)
        PositionCache->Index += moved;
    return 0;
}

int32 TKxPointerList::MoveFrom(TKxPointerList &other)
{
    if (&other == this)
        return 0;
    // The old nodes must be freed before TakeChainOf overwrites the pointers to them.
    Clear();
    TakeChainOf(other);
    return 0;
}

// Takes out a..b, both included, without copying nodes. A bad range gives an empty list and leaves
// this one unchanged, whereas CopyRange answers a bad range with null.
std::unique_ptr<TKxPointerList> TKxPointerList::ExtractRange(int32 a, int32 b)
{
    auto extracted = std::make_unique<TKxPointerList>();
    if (a < 0 || b < a || b >= ItemCount)
        return extracted;
    TKxListNode *first = WalkTo(a);
    TKxListNode *last = WalkTo(b);
    if (!first || !last)
        return extracted;
    const int32 moved = b - a + 1;
    TKxListPositionCache &cache = *PositionCache;
    const bool cacheMoves = cache.Index >= a && cache.Index <= b;

    // The new list starts with its cache on its first node, or inherits this list's cache if that
    // lies in the range. For 2..5, a cache at 4 becomes 2 in the new list and this list restarts
    // at 0; a cache at 7 becomes 3 here.
    extracted->SetCache(0, first);
    if (cacheMoves)
        extracted->SetCache(cache.Index - a, cache.Node);
    else if (cache.Index > b)
        cache.Index -= moved;

    Detach(first, last);
    ItemCount -= moved;
    if (ItemCount == 0)
        BecomeEmpty();
    else if (cacheMoves)
        SetCache(0, FirstNode);

    // From here the new list owns the nodes and frees them when it is destroyed.
    extracted->FirstNode = first;
    extracted->LastNode = last;
    extracted->ItemCount = moved;
    return extracted;
}

std::unique_ptr<TKxPointerList> TKxPointerList::CopyItem(int32 a) const
{
    auto copy = std::make_unique<TKxPointerList>();
    if (const TKxListNode *node = NodeByPos(a))
        copy->Add(node->Item);
    return copy;
}

std::unique_ptr<TKxPointerList> TKxPointerList::CopyRange(int32 a, int32 b) const
{
    if (!IsValidIndex(a) || !IsValidIndex(b) || b < a)
        return nullptr;
    auto copy = std::make_unique<TKxPointerList>();
    const TKxListNode *node = WalkTo(a);
    for (int32 i = a; node && i <= b; ++i, node = node->Next)
        copy->Add(node->Item);
    return copy;
}

std::unique_ptr<TKxPointerList> TKxPointerList::Clone() const
{
    auto copy = std::make_unique<TKxPointerList>();
    TKxListNode *cachedCopy = nullptr;
    int32 position = 0;
    for (const TKxListNode *node = FirstNode; node; node = node->Next, ++position) {
        copy->Add(node->Item);
        // Add has just made LastNode the twin of the cached node, so the copy can get the same
        // cached index without another walk.
        if (position == PositionCache->Index)
            cachedCopy = copy->LastNode;
    }
    if (cachedCopy)
        copy->SetCache(PositionCache->Index, cachedCopy);
    return copy;
}

// ---- reordering --------------------------------------------------------------

int32 TKxPointerList::Move(int32 a, int32 b)
{
    if (!IsValidIndex(a))
        return -1;
    if (a == b)
        return -2;
    TKxListNode *moved = WalkTo(a);
    if (!moved || !IsValidIndex(b))
        return -3;
    TKxListNode *target = WalkTo(b);
    if (!target)
        return -3;
    if (moved == target)
        return -4;

    // The neighbour that slides into index a; it must be read before Detach clears the links.
    // Linking after the target when moving forward makes the node end exactly at b: A B C D with
    // Move(0, 2) becomes B C A D.
    TKxListNode *takesItsPlace = a < b ? moved->Next : moved->Prev;
    Detach(moved, moved);
    if (a < b)
        LinkAfter(target, moved, moved);
    else
        LinkBefore(target, moved, moved);

    TKxListPositionCache &cache = *PositionCache;
    // At a or b the cache keeps its index and takes the node now there; between them it follows
    // its node by one step. For Move(0, 3) a cache at 2 becomes 1.
    if (cache.Index == a)
        cache.Node = takesItsPlace;
    else if (cache.Index == b)
        cache.Node = moved;
    else if (a < cache.Index && cache.Index < b)
        --cache.Index;
    else if (b < cache.Index && cache.Index < a)
        ++cache.Index;
    return 0;
}

// Puts a..b in front of the item at c, with c counted before the move. A B C D E F with
// MoveRange(1, 2, 5) becomes A D E B C F. Since c must be an existing index, the range can't be
// placed after the last item.
int32 TKxPointerList::MoveRange(int32 a, int32 b, int32 c)
{
    if (!IsValidIndex(a) || !IsValidIndex(b))
        return -1;
    if (b < a)
        return -2;
    if (!IsValidIndex(c))
        return -3;
    if (a <= c && c <= b)
        return -4;
    if (c == b + 1)
        return 0;
    TKxListNode *first = NodeByPos(a);
    TKxListNode *last = NodeByPos(b);
    TKxListNode *target = NodeByPos(c);
    if (!first || !last || !target)
        return -5;
    const int32 moved = b - a + 1;

    Detach(first, last);
    LinkBefore(target, first, last);

    TKxListPositionCache &cache = *PositionCache;
    // In that example a cache on B goes from 1 to 1 + (5 - 2 - 1) = 3, and one on D from 3 to 3 -
    // 2 = 1. Moving backward, a cache at c keeps its index and takes the first moved node; the
    // other cases follow their node.
    if (c > b) {
        if (a <= cache.Index && cache.Index <= b)
            cache.Index += c - b - 1;
        else if (b < cache.Index && cache.Index < c)
            cache.Index -= moved;
    } else if (cache.Index == c)
        cache.Node = first;
    else if (a <= cache.Index && cache.Index <= b)
        cache.Index += c - a;
    else if (c < cache.Index && cache.Index < a)
        cache.Index += moved;
    return 0;
}

int32 TKxPointerList::Exchange(int32 a, int32 b)
{
    if (!IsValidIndex(a) || !IsValidIndex(b))
        return -1;
    if (a == b)
        return -2;
    TKxListNode *nodeA = WalkTo(a);
    TKxListNode *nodeB = WalkTo(b);
    if (!nodeA || !nodeB)
        return -3;
    // SwapRuns needs the earlier run first.
    if (a < b)
        SwapRuns(nodeA, nodeA, nodeB, nodeB);
    else
        SwapRuns(nodeB, nodeB, nodeA, nodeA);
    if (PositionCache->Index == a)
        PositionCache->Node = nodeB;
    else if (PositionCache->Index == b)
        PositionCache->Node = nodeA;
    return 0;
}

int32 TKxPointerList::ExchangeRanges(int32 a, int32 b, int32 c, int32 e)
{
    if (a < 0 || e >= ItemCount || c < 0 || b >= ItemCount)
        return -1;
    if (c <= b && e >= a)
        return -1;
    if (a > b || c > e)
        return -1;
    // The ranges may be given in either order, but SwapRuns and the cache test below need the
    // earlier one as start1..end1.
    const bool inOrder = b < c;
    const int32 start1 = inOrder ? a : c, end1 = inOrder ? b : e;
    const int32 start2 = inOrder ? c : a, end2 = inOrder ? e : b;
    TKxListNode *p1 = WalkTo(start1);
    TKxListNode *p2 = WalkTo(end1);
    TKxListNode *q1 = WalkTo(start2);
    TKxListNode *q2 = WalkTo(end2);
    if (!p1 || !p2 || !q1 || !q2)
        return -1;
    SwapRuns(p1, p2, q1, q2);

    // With equal lengths the nodes between the ranges keep their positions.
    const int32 index = PositionCache->Index;
    const bool inRanges = (start1 <= index && index <= end1) || (start2 <= index && index <= end2);
    // Unequal lengths shift everything between as well: swapping 0..1 with 3..3 turns A B C D E F
    // into D C A B E F, so index 2 changes from C to A. Positions after end2 never change.
    const bool affected = end1 - start1 == end2 - start2 ? inRanges : start1 <= index && index <= end2;
    if (affected) {
        // WalkTo can't be used here: it would start at the cache, whose node is the stale one
        // being replaced, and return it at distance 0.
        TKxListNode *node = FirstNode;
        for (int32 i = 0; i < index; ++i)
            node = node->Next;
        PositionCache->Node = node;
    }
    return 0;
}

int32 TKxPointerList::Reverse()
{
    if (IsEmpty())
        return -1;
    if (ItemCount == 1)
        return 0;
    // The cache keeps its index, so it needs the node that will land there: of 5 items with the
    // cache at 1, the one now at 3. The walk must run before the links are swapped.
    TKxListNode *mirrored = WalkTo(ItemCount - 1 - PositionCache->Index);
    // No Join runs here, so the hint that the walk just set has to be dropped explicitly.
    ForgetWalkHint();
    // After the swap, Prev holds the old Next, so the loop still moves towards the old end.
    for (TKxListNode *node = FirstNode; node; node = node->Prev)
        std::swap(node->Next, node->Prev);
    std::swap(FirstNode, LastNode);
    PositionCache->Node = mirrored;
    return 0;
}

// ---- removing ranges -----------------------------------------------------------

int32 TKxPointerList::DeleteRange(int32 a, int32 b)
{
    if (a > b)
        return -1;
    if (a == b) {
        TKxListNode *node = NodeByPos(b);
        if (!node)
            return -2;
        RemoveAt(b, node);
        return 0;
    }
    if (a < 0 || a >= ItemCount || b >= ItemCount)
        return -3;
    TKxListNode *first = WalkTo(a);
    TKxListNode *last = WalkTo(b);
    if (!first || !last)
        return -4;
    // The fallback is the head of the list, not the node before the range. If the range covers the
    // whole list, ReleaseDetached resets the cache after the head is freed.
    RemoveRun(a, first, last, b - a + 1, 0, FirstNode);
    return 0;
}

int32 TKxPointerList::DeleteCount(int32 a, int32 n)
{
    if (!IsValidIndex(a) || n < 1)
        return -1;
    // A count above the whole list's empties it and still returns -1; a count that only overruns
    // the end from a removes nothing. With 5 items, DeleteCount(3, 6) clears the list and
    // DeleteCount(3, 4) leaves it alone.
    if (n > ItemCount) {
        Clear();
        return -1;
    }
    TKxListNode *first = WalkTo(a);
    if (!first || n > ItemCount - a)
        return -1;
    TKxListNode *last = WalkTo(a + n - 1);
    if (!last)
        return -1;
    RemoveRun(a, first, last, n, a - 1, first->Prev);
    return 0;
}

int32 TKxPointerList::DeleteAtMost(int32 a, int32 n)
{
    if (!IsValidIndex(a) || n < 1)
        return -1;
    // Cuts n to what is left from a on: with 5 items, a = 3 and n = 10 remove 2, positions 3 and
    // 4.
    const int32 removed = std::min(n, ItemCount - a);
    TKxListNode *first = WalkTo(a);
    TKxListNode *last = WalkTo(a + removed - 1);
    if (!first || !last)
        return -1;
    RemoveRun(a, first, last, removed, a - 1, first->Prev);
    return 0;
}

int32 TKxPointerList::DeleteUpTo(int32 a)
{
    if (!IsValidIndex(a))
        return -1;
    TKxListNode *last = WalkTo(a);
    if (!last)
        return -2;
    // The item at a goes too, hence a + 1 nodes. The fallback applies only when a is the last
    // index, and then it equals the empty state.
    RemoveRun(0, FirstNode, last, a + 1, -1, nullptr); // nothing before: no fallback
    return 0;
}

// ---- counting ----------------------------------------------------------------

int32 TKxPointerList::CountNodes() const
{
    // Counts by following Next and ignores ItemCount, so it can serve to check that the two agree.
    return CountNodesBetween(FirstNode, nullptr);
}

// Counts both start and end. A null end, or one that doesn't follow start, counts through to the
// end of the chain; a null start gives 0.
int32 TKxPointerList::CountNodesBetween(const TKxListNode *start, const TKxListNode *end)
{
    int32 count = 0;
    for (const TKxListNode *node = start; node; node = node->Next) {
        ++count;
        if (node == end)
            break;
    }
    return count;
}
