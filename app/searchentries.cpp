#include "app/searchentries.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/fileutils.h"

#include "app/tmythread_class.h"

namespace {
// Entries the walker fills before it shows them to the others, and entries
// the hand-out takes before it gives their room back: each costs the lock.
constexpr uint64 PublishRun = 256;
constexpr std::size_t FilePublishRun = 16;
// Files that make it worth waking a reader.
constexpr std::size_t ReaderWakeFiles = 16;
// A reader takes a run of the files that wait, up to this share of them:
// each take costs the lock, which many readers contend for.
constexpr std::size_t ClaimShare = 8;
constexpr uint64 ReleaseRun = 64;

std::size_t TextBytes(const String &text) { return std::size_t(text.size()) * sizeof(char16_t); }
} // namespace

String JoinPath(const String &folder, const String &name)
{
    const bool hasDelimiter = folder.endsWith(PathDelim);
    String path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (!hasDelimiter)
        path.append(PathDelim);
    return path.append(name);
}

TFileRow::TFileRow() = default;
TFileRow::TFileRow(TFileRow &&) noexcept = default;
TFileRow &TFileRow::operator=(TFileRow &&) noexcept = default;
TFileRow::~TFileRow() = default;

TSearchEntries::TSearchEntries(const TLimits &limits)
    : FLimits(limits), FSlotRoom(std::make_unique_for_overwrite<TSlotRoom[]>(limits.Entries))
{
    FRoomEnd = FLimits.Entries;
    FBytesRoom = FLimits.TextBytes;
}

TSearchEntries::~TSearchEntries()
{
    for (std::size_t i = 0; i < FSlotsMade; ++i)
        SlotOf(i).~TSlot();
}

void TSearchEntries::Stop()
{
    std::lock_guard lock(FLock);
    FStopped.store(true);
    FWalkerWakes.notify_all();
    FReadersWake.notify_all();
    FHandOutWakes.notify_all();
}

void TSearchEntries::WakeReadersLocked(bool urgent)
{
    if (FReadersWaitingForRoom > 0 && ReadersRoomFreed())
        FReadersWake.notify_all();
    else if (FReadersWaitingForFiles > 0 && FUnclaimedFiles >= (urgent ? 1 : ReaderWakeFiles))
        FReadersWake.notify_one();
}

// ---- The walker

TSearchEntry *TSearchEntries::NewEntry()
{
    if (Stopped())
        return nullptr;
    if (FFilled == FRoomEnd || FBytesRoom == 0) {
        std::unique_lock lock(FLock);
        PublishLocked();
        ++FWalkerWaitingForRoom;
        FWalkerWakes.wait(lock, [this] {
            PublishLocked();
            return Stopped() || WalkerHasRoomLocked();
        });
        --FWalkerWaitingForRoom;
        if (Stopped())
            return nullptr;
    }
    if (FSlotsMade == FFilled && FSlotsMade < FLimits.Entries)
        ::new (static_cast<void *>(FSlotRoom[FSlotsMade++].Bytes)) TSlot();
    TSearchEntry &entry = SlotOf(FFilled).Entry;
    entry.Sequence = FFilled;
    return &entry;
}

void TSearchEntries::Append()
{
    TSlot &slot = SlotOf(FFilled);
    const TSearchEntry &entry = slot.Entry;
    const std::size_t bytes = TextBytes(entry.Listed.Name) + (entry.ShowsPath ? TextBytes(entry.FolderPath) + 2 : 0);
    slot.TextBytes = bytes;
    FFilledFiles += entry.Kind == TSearchEntry::ekFile;
    FFilledBytes += bytes;
    FBytesRoom -= std::min(FBytesRoom, bytes);
    if (++FFilled - FListed >= PublishRun)
        Publish();
}

void TSearchEntries::Publish()
{
    std::lock_guard lock(FLock);
    PublishLocked();
}

// A walker out of room waits until a good part of it is free again, so that
// the walk and the hand-out do not take turns at every entry on one core.
bool TSearchEntries::WalkerHasRoomLocked() const
{
    return FReleased + FLimits.Entries - FFilled >= FLimits.Entries / 4 && FTextBytes <= FLimits.TextBytes / 4 * 3;
}

// Also works out the walker's room anew from what was given back.
void TSearchEntries::PublishLocked()
{
    if (FFilled != FListed) {
        FListed = FFilled;
        FTextBytes += std::exchange(FFilledBytes, 0);
        FUnclaimedFiles += std::exchange(FFilledFiles, 0);
        WakeReadersLocked();
        if (FHandOutWaiting > 0)
            FHandOutWakes.notify_one();
    }
    FRoomEnd = FReleased + FLimits.Entries;
    FBytesRoom = FTextBytes < FLimits.TextBytes ? FLimits.TextBytes - FTextBytes : 0;
}

// ---- The open folders

struct TSearchEntries::TFolderHold {
    std::shared_ptr<const TOpenFolder> Folder;
    TSearchEntries &Owner;
    ~TFolderHold() { Owner.FolderReleased(); }
};

std::shared_ptr<const TOpenFolder> TSearchEntries::HoldFolder(const TSearchRec &listing)
{
    ++FHeldFolders;
    auto hold = std::make_shared<TFolderHold>(FindSharedFolder(listing), *this);
    return std::shared_ptr<const TOpenFolder>(hold, hold->Folder.get());
}

// The count falls before the waiting walker is looked for, and the walker
// counts itself before it looks at the count: one of the two sees the other.
void TSearchEntries::FolderReleased()
{
    --FHeldFolders;
    if (FWalkerWaitingForFolders.load() > 0) {
        std::lock_guard lock(FLock);
        FWalkerWakes.notify_one();
    }
}

bool TSearchEntries::WaitForFolderRoom(std::size_t ownLevels, std::size_t max)
{
    const auto hasRoom = [&] {
        const std::size_t held = FHeldFolders.load();
        return held < max || held <= ownLevels;
    };
    if (hasRoom())
        return !Stopped();
    std::unique_lock lock(FLock);
    PublishLocked();
    ++FWalkerWaitingForFolders;
    FWalkerWakes.wait(lock, [&] { return Stopped() || hasRoom(); });
    --FWalkerWaitingForFolders;
    return !Stopped();
}

// ---- The readers

bool TSearchEntries::ReaderHasRoom() const
{
    return FFilesAhead < FLimits.Files && FRowBytes < FLimits.RowBytes;
}

// Readers out of room wait until a good part of it is free again, so that
// the hand-out does not wake them for every few files it gives back.
bool TSearchEntries::ReadersRoomFreed() const
{
    return FFilesAhead <= FLimits.Files / 4 * 3 && FRowBytes <= FLimits.RowBytes / 4 * 3;
}

// The first file listed and not yet taken, if any.
bool TSearchEntries::FileToClaimLocked()
{
    while (FClaimed < FListed && SlotOf(FClaimed).Entry.Kind != TSearchEntry::ekFile)
        ++FClaimed;
    return FClaimed < FListed;
}

TSearchEntry &TSearchEntries::ClaimLocked()
{
    ++FFilesAhead;
    --FUnclaimedFiles;
    return SlotOf(FClaimed++).Entry;
}

std::size_t TSearchEntries::NextFiles(TSearchEntry **files, std::size_t max)
{
    std::unique_lock lock(FLock);
    for (;;) {
        if (Stopped())
            return 0;
        const bool fileListed = FileToClaimLocked();
        if (fileListed && ReaderHasRoom()) {
            const std::size_t share = std::clamp<std::size_t>(FUnclaimedFiles / ClaimShare, 1, max);
            std::size_t count = 0;
            do
                files[count++] = &ClaimLocked();
            while (count < share && FileToClaimLocked() && ReaderHasRoom());
            WakeReadersLocked(); // the next reader, while many files wait
            return count;
        }
        if (FClosed && !fileListed)
            return 0;
        int &waiting = fileListed ? FReadersWaitingForRoom : FReadersWaitingForFiles;
        ++waiting;
        FReadersWake.wait(lock);
        --waiting;
    }
}

// Without the lock, unless the hand-out sleeps for this very entry.
void TSearchEntries::Examined(TSearchEntry &entry, std::size_t rowBytes)
{
    TSlot &slot = SlotOf(entry.Sequence);
    slot.RowBytes = rowBytes;
    FRowBytes.fetch_add(rowBytes);
    slot.Examined.store(true); // in one order with FHandOutWaitsFor
    if (FHandOutWaitsFor.load() == entry.Sequence) {
        std::lock_guard lock(FLock);
        FHandOutWakes.notify_one();
    }
}

void TSearchEntries::Close()
{
    std::lock_guard lock(FLock);
    FClosed = true;
    FReadersWake.notify_all();
}

// ---- The hand-out

TSearchEntry *TSearchEntries::Next(bool &examine)
{
    examine = false;
    if (FNextOut < FReadyEnd)
        return &SlotOf(FNextOut).Entry;
    std::unique_lock lock(FLock);
    GiveBackReleasedLocked();
    for (;;) {
        if (Stopped())
            return nullptr;
        if (FindReadyLocked())
            return &SlotOf(FNextOut).Entry;
        // The file it waits for is not taken yet: rather than wait for a
        // reader, the hand-out examines it itself.
        if (FileToClaimLocked() && FClaimed == FReadyEnd) {
            examine = true;
            TSearchEntry &file = ClaimLocked();
            WakeReadersLocked(true); // for the files after it
            return &file;
        }
        // A reader that examines it now sees this, or this sees its result.
        FHandOutWaitsFor.store(FReadyEnd < FListed ? FReadyEnd : NoEntry);
        if (FReadyEnd < FListed && SlotOf(FReadyEnd).Examined.load()) {
            FHandOutWaitsFor.store(NoEntry);
            continue;
        }
        ++FHandOutWaiting;
        FHandOutWakes.wait(lock);
        --FHandOutWaiting;
        FHandOutWaitsFor.store(NoEntry);
    }
}

// Moves FReadyEnd past the entries from FNextOut on that can be handed out.
bool TSearchEntries::FindReadyLocked()
{
    FReadyEnd = FNextOut;
    while (FReadyEnd < FListed) {
        const TSlot &slot = SlotOf(FReadyEnd);
        if (slot.Entry.Kind == TSearchEntry::ekFile && !slot.Examined.load(std::memory_order_acquire))
            break;
        ++FReadyEnd;
    }
    return FReadyEnd > FNextOut;
}

void TSearchEntries::Release(TSearchEntry &entry)
{
    TSlot &slot = SlotOf(entry.Sequence);
    FReleasedText += slot.TextBytes;
    if (entry.Kind == TSearchEntry::ekFile) {
        ++FReleasedFiles;
        FReleasedRows += slot.RowBytes;
    }
    slot.Examined.store(false, std::memory_order_relaxed);
    slot.RowBytes = 0;
    // The kind stays until the walk fills the room again: a reader looking
    // for its next file may still pass over this entry meanwhile. So do the
    // texts, for the walk, which made them, to free: threads that free what
    // another one made contend for its allocator.
    entry.Folder.reset();
    entry.Row.reset();
    ++FNextOut;
    if (++FReleasedOwn - FReleased >= ReleaseRun) {
        std::lock_guard lock(FLock);
        GiveBackReleasedLocked();
    }
}

void TSearchEntries::GiveBackReleasedLocked()
{
    if (FReleasedOwn == FReleased)
        return;
    FReleased = FReleasedOwn;
    // The readers' place may lag behind entries without a file that were
    // handed out; the walk may now fill their room again.
    FClaimed = std::max(FClaimed, FReleased);
    FTextBytes -= std::exchange(FReleasedText, 0);
    FFilesAhead -= std::exchange(FReleasedFiles, 0);
    FRowBytes -= std::exchange(FReleasedRows, 0);
    if (FWalkerWaitingForRoom > 0 && WalkerHasRoomLocked())
        FWalkerWakes.notify_one();
    WakeReadersLocked();
}
