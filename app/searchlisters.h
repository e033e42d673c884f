#pragma once
// Folders listed ahead of the walk. A folder's entries are read at once, up
// to a bound, when the walk comes to it, and each of its sub-folders is
// handed to a few lister threads, which list them, and the sub-folders of
// what they list, while the walk is still busy with what comes before them:
// the walk then finds most folders listed, also on its way down. The
// listers take the folders in the order the walk will need them; a folder
// no lister has finished when the walk needs it is listed by the walk
// itself, so the walk never waits for a lister.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/searchentries.h"

// One entry of a listed folder, as its listing gave it.
struct TListedItem {
    TSearchRec Entry;
    bool DetailsPending = false; // Size and times are still to be looked up
};

// A folder's entries in listing order, "." and ".." left out: those read
// ahead, then, for a folder too large to read ahead whole, the rest as the
// enumeration gives them.
class TFolderListing {
public:
    // Opens the folder (a sub-folder by name, never through a link) and
    // reads its entries ahead; false when it cannot be listed.
    bool Open(TSearchEntries &entries, const String &folder);
    bool Open(TSearchEntries &entries, const TOpenFolder &parent, const String &name);

    // The items read ahead.
    const std::vector<TListedItem> &Ahead() const { return FItems; }
    // The next item, valid until the next call; null at the end.
    const TListedItem *Next();
    // The open folder, for the entries to hold.
    const std::shared_ptr<const TOpenFolder> &Held() const { return FHeld; }

private:
    bool ReadAhead(TSearchEntries &entries);
    static void Take(const TSearchRec &rec, TListedItem &item);

    std::vector<TListedItem> FItems;
    std::size_t FNext = 0;
    TSearchRec FRest; // open while entries are left beyond those read ahead
    bool FRestAtEntry = false;
    TListedItem FRestItem;
    std::shared_ptr<const TOpenFolder> FHeld;
};

class TSearchListers {
public:
    struct TJob;

    // threads listers, which hold at most maxHeld folders open between them
    // and list ahead no deeper than the walk goes: maxLevels folders open at
    // once, its own included.
    TSearchListers(TSearchEntries &entries, std::size_t threads, std::size_t maxHeld, std::size_t maxLevels);
    ~TSearchListers();
    TSearchListers(const TSearchListers &) = delete;
    TSearchListers &operator=(const TSearchListers &) = delete;

    bool Running() const { return !FThreads.empty(); }

    // Jobs for the sub-folders of a listing whose job has the given order;
    // none where the walk would go deeper than it may.
    std::vector<std::shared_ptr<TJob>> SubFolderJobs(const TFolderListing &listing,
                                                     const std::vector<uint32> &order) const;
    // Asks for the folders of the jobs to be listed. A job's Order places it
    // among the others as the walk will need it: the path of entry indexes
    // from the walk's folder, compared in turn.
    void Ahead(const std::vector<std::shared_ptr<TJob>> &jobs);
    // The job's listing, as a lister made it, or made here when none has
    // finished it; beforeListing runs first then (false: give up). False
    // when the folder cannot be listed or the search stopped.
    template <class TBeforeListing>
    bool Take(TJob &job, TFolderListing &listing, TBeforeListing beforeListing);
    // The folders the listers hold open for the walk.
    std::size_t HeldAhead() const;

private:
    // Takes the listing when it is there (answers true, opened tells
    // whether the folder could be listed); else the walk lists it itself.
    bool TakeListed(TJob &job, TFolderListing &listing, bool &opened);
    void QueueLocked(const std::vector<std::shared_ptr<TJob>> &jobs);
    bool HasRoomLocked() const;
    void Run();

    TSearchEntries &FEntries;
    const std::size_t FMaxHeld;
    const std::size_t FMaxLevels;
    std::mutex FLock;
    std::condition_variable FWork;
    std::vector<std::shared_ptr<TJob>> FQueue; // a heap, first needed on top
    std::atomic<std::size_t> FHeldAhead{0}; // changed under the lock, read without
    std::size_t FItemsAhead = 0;
    int FIdle = 0; // listers waiting for work
    bool FDone = false;
    std::vector<std::thread> FThreads;
};

struct TSearchListers::TJob {
    // jsDropped: the walk listed the folder itself while a lister did.
    enum TState { jsWaiting, jsListing, jsListed, jsTaken, jsDropped };
    std::shared_ptr<const TOpenFolder> Parent;
    String Name;
    std::vector<uint32> Order;
    TState State = jsWaiting;
    bool Opened = false;
    TFolderListing Listing;
    // Jobs for the sub-folders of a folder a lister listed, queued at once,
    // so that the listers keep ahead of the walk as it goes down.
    std::vector<std::shared_ptr<TJob>> SubFolders;
};

template <class TBeforeListing>
bool TSearchListers::Take(TJob &job, TFolderListing &listing, TBeforeListing beforeListing)
{
    bool opened = false;
    if (TakeListed(job, listing, opened))
        return opened;
    return beforeListing() && listing.Open(FEntries, *job.Parent, job.Name);
}
