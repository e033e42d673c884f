/*
 * Lists folders on several threads, each folder a job whose State, changed under FLock, says who
 * owns its listing. Ahead puts jobs on a heap; Run pops the first needed, enumerates it with the
 * lock off, queues jobs for its sub-folders and marks it listed. TakeListed, on the walk's side,
 * moves a finished listing out or changes the state so that the listers let the job go. FHeldAhead
 * and FItemsAhead count what waits in between, and no lister starts on a folder while either is at
 * its limit.
 */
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
    // The heap functions put the greatest element on top, so the comparison is reversed to bring
    // up the smallest Order. Vectors compare item by item and a prefix is smaller: {2} comes
    // before {2, 0}, and that before {3}.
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
    // FRest already stands on the first entry, so an entry is taken before FindNext is called.
    // When the bound or a stop ends the loop, atEntry stays true and FRest stands on an entry not
    // yet taken, from which Next goes on.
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

TSearchListers::TSearchListers(TSearchEntries &entries, std::size_t threads, std::size_t maxHeld,
                               std::size_t maxLevels)
    : FEntries(entries), FMaxHeld(maxHeld), FMaxLevels(maxLevels)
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
        // Set under the lock: a lister between testing the condition and falling asleep would
        // otherwise miss the notification, and join would hang.
        FDone = true;
    }
    FWork.notify_all();
    for (std::thread &thread : FThreads)
        thread.join();
}

std::vector<std::shared_ptr<TSearchListers::TJob>> TSearchListers::SubFolderJobs(const TFolderListing &listing,
                                                                                 const std::vector<uint32> &order) const
{
    std::vector<std::shared_ptr<TJob>> jobs;
    // Entered, the folder is one level more than its order is long.
    if (order.size() + 1 >= FMaxLevels)
        return jobs;
    const std::vector<TListedItem> &items = listing.Ahead();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!(items[i].Entry.Attr & faDirectory))
            continue;
        auto job = std::make_shared<TJob>();
        job->Parent = listing.Held();
        job->Name = items[i].Entry.Name;
        job->Order = order;
        // The index counts files too, so it gives the place in the listing: item 5 of the folder
        // with order {2} gets {2, 5}.
        job->Order.push_back(uint32(i));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// The walk wakes a lister only when every one waits: a wake-up costs it
// more than a folder's listing, and a busy lister finds the jobs queued and
// wakes the others for them.
void TSearchListers::Ahead(const std::vector<std::shared_ptr<TJob>> &jobs)
{
    if (jobs.empty())
        return;
    bool allIdle = false;
    {
        std::lock_guard lock(FLock);
        QueueLocked(jobs);
        allIdle = std::size_t(FIdle) == FThreads.size();
    }
    if (allIdle)
        FWork.notify_one();
}

std::size_t TSearchListers::HeldAhead() const { return FHeldAhead.load(); }

bool TSearchListers::TakeListed(TJob &job, TFolderListing &listing, bool &opened)
{
    std::unique_lock lock(FLock);
    if (job.State != TJob::jsListed) {
        // The listers pass it over in the queue, or drop what they list.
        job.State = job.State == TJob::jsListing ? TJob::jsDropped : TJob::jsTaken;
        return false;
    }
    job.State = TJob::jsTaken;
    // Listers asleep for want of room are woken here only when this call turns full into not full:
    // with FMaxHeld 8, 8 held and few items, taking an opened folder leaves 7 and wakes them.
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

void TSearchListers::QueueLocked(const std::vector<std::shared_ptr<TJob>> &jobs)
{
    for (const std::shared_ptr<TJob> &job : jobs) {
        FQueue.push_back(job);
        std::push_heap(FQueue.begin(), FQueue.end(), FirstNeededLater);
    }
}

// Tested before a listing starts. FHeldAhead is raised under that same lock and cannot pass its
// limit; FItemsAhead grows only once a folder is read, so listings under way can carry it past.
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
        if (!FQueue.empty() && FIdle > 0)
            FWork.notify_one();
        if (job->State != TJob::jsWaiting)
            continue;
        // From here the walk can only drop the job, so Listing belongs to this thread while the
        // lock is off.
        job->State = TJob::jsListing;
        ++FHeldAhead;
        lock.unlock();
        const bool opened = job->Listing.Open(FEntries, *job->Parent, job->Name);
        std::vector<std::shared_ptr<TJob>> subFolders;
        if (opened)
            subFolders = SubFolderJobs(job->Listing, job->Order);
        lock.lock();
        if (job->State == TJob::jsDropped) {
            --FHeldAhead;
            lock.unlock();
            job->Listing = TFolderListing(); // closes the folder
            subFolders.clear();
            lock.lock();
            continue;
        }
        QueueLocked(subFolders);
        job->SubFolders = std::move(subFolders);
        job->Opened = opened;
        // An opened folder stays counted until TakeListed; one that failed holds nothing and is
        // taken off at once.
        FHeldAhead -= !opened;
        FItemsAhead += job->Listing.Ahead().size();
        job->State = TJob::jsListed;
    }
}
