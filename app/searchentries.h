#pragma once
// The entries of a search in walk order, on their way from the walker through
// the readers to the hand-out. The walker appends them, the readers examine
// the files among them ahead of the hand-out, and the hand-out takes them in
// the order they were listed, each once its file is examined. What is held
// ahead is bounded: the walker waits when the listed entries or their texts
// fill their room, the readers when the examined files or their lines do.
// Nobody spins: whoever waits sleeps until the change it needs, or a stop.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "platform/rtl/findfile.h"
#include "platform/rtl/types.h"

class TFileHit;

// folder + "/" + name in one allocation; a folder that already ends in the
// separator (the root) keeps its one.
String JoinPath(const String &folder, const String &name);

// A file's row on its way to the grid: the cells in the order they are set,
// then the record.
struct TFileRow {
    struct TCell {
        int32 Column;
        String Text;
    };
    TCell Cells[6];
    std::unique_ptr<TFileHit> Hit;

    TFileRow();
    TFileRow(TFileRow &&) noexcept;
    TFileRow &operator=(TFileRow &&) noexcept;
    ~TFileRow();
};

struct TSearchEntry {
    enum TKind : uint8 {
        ekShown,     // only its label: a folder, a file the masks leave out, any other entry
        ekFile,      // a file the masks let through: a reader examines it
        ekFolderEnd, // the walk of one of the request's folders is over
    };
    TKind Kind = ekShown;
    uint64 Sequence = 0; // its place in the walk
    // Its name with the kind it was listed as (and, for a file, the Size
    // and times when the listing had them).
    TSearchRec Listed;
    bool DetailsKnown = false;
    // A file shows its path, folder + "/" + name, which is made away from
    // the walk (by the reader of a file the masks let through, else by the
    // hand-out); any other entry shows its name.
    bool ShowsPath = false;
    String FolderPath;
    String Text; // the path once made
    // For a file the masks let through: its open folder.
    std::shared_ptr<const TOpenFolder> Folder;
    // The reader's result: the row, or none when the file is not listed. It
    // is made in place, and the hand-out moves it into a row of its own:
    // freeing on one thread what another made costs a lock they contend for.
    std::optional<TFileRow> Row;
};

class TSearchEntries {
public:
    struct TLimits {
        std::size_t Entries = 16384;           // listed ahead of the hand-out
        std::size_t TextBytes = 32u << 20;     // their label texts
        std::size_t Files = 2048;              // examined ahead of the hand-out
        std::size_t RowBytes = 64u << 20;      // the rows they make
    };
    explicit TSearchEntries(const TLimits &limits);
    ~TSearchEntries();
    TSearchEntries(const TSearchEntries &) = delete;
    TSearchEntries &operator=(const TSearchEntries &) = delete;

    // Ends every wait at once and for good; the walk and the readers see it
    // through Stopped, a reading file through StopFlag.
    void Stop();
    bool Stopped() const { return FStopped.load(std::memory_order_relaxed); }
    const std::atomic<bool> &StopFlag() const { return FStopped; }

    // The walker's side. NewEntry waits for room and answers the entry to
    // fill, or null once stopped; Append hands it over (the readers and the
    // hand-out see it at the next Publish, which Append makes now and then).
    TSearchEntry *NewEntry();
    void Append();
    void Publish();

    // The open folders: each stays open while the walk or an entry holds it.
    // WaitForFolderRoom waits until fewer than max are held, or until only
    // the walk's own ones (ownLevels) are; false once stopped.
    std::shared_ptr<const TOpenFolder> HoldFolder(const TSearchRec &listing);
    bool WaitForFolderRoom(std::size_t ownLevels, std::size_t max);

    // The readers' side: the next files to examine, in walk order, at most
    // max of them (fewer while few wait, so that every reader finds some),
    // or none once no file will come (Close) or the search stopped; Examined
    // hands each result back.
    std::size_t NextFiles(TSearchEntry **files, std::size_t max);
    // rowBytes: what the row holds, for the bound on what is held ahead.
    void Examined(TSearchEntry &entry, std::size_t rowBytes);
    // No entry follows: the readers' NextFiles answers none once the files are taken.
    void Close();

    // The hand-out's side: the next entry in walk order once it can be
    // handed out, or null once stopped; Release gives its room back. When
    // that entry is a file no reader has taken, it is taken for the
    // hand-out, with examine set, to be examined and handed back first.
    TSearchEntry *Next(bool &examine);
    void Release(TSearchEntry &entry);

private:
    struct TSlot {
        TSearchEntry Entry;
        // Set by the reader without the lock; the hand-out reads it under
        // the lock, or sees it through FHandOutWaitsFor.
        std::atomic<bool> Examined{false};
        std::size_t TextBytes = 0;
        std::size_t RowBytes = 0;
    };
    // Room for a slot, which the walk makes when it first fills it: a search
    // touches no more memory than the entries it lists, and the window's
    // thread, which makes the search, pays for none of it.
    struct alignas(TSlot) TSlotRoom {
        unsigned char Bytes[sizeof(TSlot)];
    };
    TSlot &SlotOf(uint64 index)
    {
        return *std::launder(reinterpret_cast<TSlot *>(FSlotRoom[index % FLimits.Entries].Bytes));
    }
    struct TFolderHold;
    void FolderReleased();
    bool WalkerHasRoomLocked() const;
    bool ReaderHasRoom() const;
    bool ReadersRoomFreed() const;
    bool FileToClaimLocked();
    TSearchEntry &ClaimLocked();
    // Wakes the readers waiting for room when much is free again, else a
    // reader when enough files wait for one, or any file when urgent (the
    // hand-out has come to the files): a reader woken for every file would
    // cost more than it saves.
    void WakeReadersLocked(bool urgent = false);
    void PublishLocked();
    void GiveBackReleasedLocked();
    bool FindReadyLocked();

    const TLimits FLimits;
    const std::unique_ptr<TSlotRoom[]> FSlotRoom;
    std::size_t FSlotsMade = 0; // the walker's
    std::atomic<bool> FStopped{false};

    std::mutex FLock;
    std::condition_variable FWalkerWakes, FReadersWake, FHandOutWakes;
    // Counted without the lock: a folder is held and freed by every thread.
    std::atomic<std::size_t> FHeldFolders{0};
    std::atomic<int> FWalkerWaitingForFolders{0};
    int FWalkerWaitingForRoom = 0, FHandOutWaiting = 0;
    // Readers waiting for a file to be listed, and for room to examine one.
    int FReadersWaitingForFiles = 0, FReadersWaitingForRoom = 0;
    std::size_t FUnclaimedFiles = 0;
    bool FClosed = false;
    uint64 FListed = 0;   // entries the others may see
    uint64 FClaimed = 0;  // the readers' next entry to look at
    uint64 FReleased = 0; // entries handed out
    std::size_t FTextBytes = 0, FFilesAhead = 0;
    std::atomic<std::size_t> FRowBytes{0};
    // The entry the hand-out sleeps for, or NoEntry.
    static constexpr uint64 NoEntry = ~uint64(0);
    std::atomic<uint64> FHandOutWaitsFor{NoEntry};

    // The walker's own: entries filled but not yet published, their texts,
    // and the room it may still fill without asking.
    uint64 FFilled = 0;
    std::size_t FFilledBytes = 0, FFilledFiles = 0;
    uint64 FRoomEnd = 0;
    std::size_t FBytesRoom = 0;
    // The hand-out's own: entries known to be ready, and released ones not
    // yet given back.
    uint64 FNextOut = 0;
    uint64 FReadyEnd = 0;
    uint64 FReleasedOwn = 0;
    std::size_t FReleasedText = 0, FReleasedFiles = 0, FReleasedRows = 0;
};
