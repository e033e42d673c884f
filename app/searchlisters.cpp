#include "app/searchlisters.h"

#include <algorithm>
#include <pthread.h>
#include <system_error>
#include <utility>

#include "platform/rtl/fileutils.h"

namespace {
// Entries of one folder read ahead; a larger folder is listed on as the
// walk goes, which bounds what a listing holds.
constexpr std::size_t MaxItemsAhead = 65536;
// Entries of folders listed ahead of the walk between all listers.
constexpr std::size_t MaxListersItemsAhead = 262144;

bool IsDotEntry(const String &name) { return name == u"." || name == u".."; }

bool FirstNeededLater(const std::shared_ptr<TSearchListers::TJob> &a, const std::shared_ptr<TSearchListers::TJob> &b)
{
    return b->Order < a->Order;
}
} // namespace

// ---- A folder's listing

void TFolderListing::Take(const TSearchRec &rec, TListedItem &item)
{
    item.Entry = ListedEntry(rec);
    item.DetailsPending = FindDetailsPending(rec);
}

bool TFolderListing::Open(TSearchEntries &entries, const String &folder)
{
    if (FindFirst(folder + PathDelim + "*.*", faAnyFile, FRest, TFindDetails::OnDemand) != 0)
        return false;
    return ReadAhead(entries);
}

bool TFolderListing::Open(TSearchEntries &entries, const TOpenFolder &parent, const String &name)
{
    if (FindFirstIn(parent, name, FRest, TFindDetails::OnDemand) != 0)
        return false;
    return ReadAhead(entries);
}

bool TFolderListing::ReadAhead(TSearchEntries &entries)
{
    FHeld = entries.HoldFolder(FRest);
    bool atEntry = true;
    for (; atEntry && FItems.size() < MaxItemsAhead && !entries.Stopped(); atEntry = FindNext(FRest) == 0)
        if (!IsDotEntry(FRest.Name))
            Take(FRest, FItems.emplace_back());
    FRestAtEntry = atEntry;
    if (!atEntry)
        FindClose(FRest);
    return true;
}

const TListedItem *TFolderListing::Next()
{
    if (FNext < FItems.size())
        return &FItems[FNext++];
    while (FRestAtEntry) {
        Take(FRest, FRestItem);
        FRestAtEntry = FindNext(FRest) == 0;
        if (!IsDotEntry(FRestItem.Entry.Name))
            return &FRestItem;
    }
    return nullptr;
}

// ---- The listers

TSearchListers::TSearchListers(TSearchEntries &entries, std::size_t threads, std::size_t maxHeld)
    : FEntries(entries), FMaxHeld(maxHeld)
{
    try {
        for (std::size_t i = 0; i < threads; ++i)
            FThreads.emplace_back(&TSearchListers::Run, this);
    } catch (const std::system_error &) {
        // Fewer listers: the walk lists what they leave.
    }
}

TSearchListers::~TSearchListers()
{
    {
        std::lock_guard lock(FLock);
        FDone = true;
    }
    FWork.notify_all();
    for (std::thread &thread : FThreads)
        thread.join();
}

// Listers are woken only when some wait: a wake-up costs the walk more
// than the few jobs a busy lister finds queued anyway.
void TSearchListers::Ahead(const std::vector<std::shared_ptr<TJob>> &jobs)
{
    if (jobs.empty())
        return;
    bool idle = false;
    {
        std::lock_guard lock(FLock);
        for (const std::shared_ptr<TJob> &job : jobs) {
            FQueue.push_back(job);
            std::push_heap(FQueue.begin(), FQueue.end(), FirstNeededLater);
        }
        idle = FIdle > 0;
    }
    if (idle)
        FWork.notify_all();
}

std::size_t TSearchListers::HeldAhead()
{
    std::lock_guard lock(FLock);
    return FHeldAhead;
}

bool TSearchListers::TakeListed(TJob &job, TFolderListing &listing, bool &opened)
{
    std::unique_lock lock(FLock);
    if (job.State != TJob::jsListed) {
        // The listers pass it over in the queue, or drop what they list.
        job.State = job.State == TJob::jsListing ? TJob::jsDropped : TJob::jsTaken;
        return false;
    }
    job.State = TJob::jsTaken;
    const bool wasFull = !HasRoomLocked();
    FItemsAhead -= job.Listing.Ahead().size();
    FHeldAhead -= job.Opened;
    listing = std::move(job.Listing);
    opened = job.Opened;
    const bool roomAgain = wasFull && HasRoomLocked();
    lock.unlock();
    if (roomAgain)
        FWork.notify_all();
    return true;
}

bool TSearchListers::HasRoomLocked() const { return FHeldAhead < FMaxHeld && FItemsAhead < MaxListersItemsAhead; }

void TSearchListers::Run()
{
    pthread_setname_np(pthread_self(), "search lister");
    std::unique_lock lock(FLock);
    for (;;) {
        ++FIdle;
        FWork.wait(lock, [this] { return FDone || FEntries.Stopped() || (!FQueue.empty() && HasRoomLocked()); });
        --FIdle;
        if (FDone || FEntries.Stopped())
            return;
        std::pop_heap(FQueue.begin(), FQueue.end(), FirstNeededLater);
        const std::shared_ptr<TJob> job = std::move(FQueue.back());
        FQueue.pop_back();
        if (job->State != TJob::jsWaiting)
            continue;
        job->State = TJob::jsListing;
        ++FHeldAhead;
        lock.unlock();
        const bool opened = job->Listing.Open(FEntries, *job->Parent, job->Name);
        lock.lock();
        if (job->State == TJob::jsDropped) {
            --FHeldAhead;
            lock.unlock();
            job->Listing = TFolderListing(); // closes the folder
            lock.lock();
            continue;
        }
        job->Opened = opened;
        FHeldAhead -= !opened;
        FItemsAhead += job->Listing.Ahead().size();
        job->State = TJob::jsListed;
    }
}
