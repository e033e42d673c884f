#include "app/searchwalker.h"

#include <algorithm>
#include <sys/resource.h>

#include "platform/rtl/fileutils.h"

namespace {
bool AnyMatches(const std::vector<TMask> &masks, const String &name)
{
    return std::any_of(masks.begin(), masks.end(), [&name](const TMask &mask) { return mask.Matches(name); });
}

// Descriptors kept for the readers' files, the window and the libraries.
constexpr std::size_t ReservedDescriptors = 128;
constexpr std::size_t LeastOpenFolders = 16;
} // namespace

TSearchWalker::TSearchWalker(TSearchEntries &entries, const TMasks &includeMasks, const TMasks &excludeMasks,
                             bool includeSubFolders, std::size_t maxOpenFolders)
    : FEntries(entries), FIncludeMasks(includeMasks), FExcludeMasks(excludeMasks),
      FIncludeSubFolders(includeSubFolders), FMaxOpenFolders(std::max(maxOpenFolders, std::size_t(1)))
{
}

std::size_t TSearchWalker::OpenFolderLimit(std::size_t readers)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::size_t(1) << 20;
    const std::size_t reserved = ReservedDescriptors + readers;
    const auto available = std::size_t(limit.rlim_cur);
    return available > reserved + LeastOpenFolders ? available - reserved : LeastOpenFolders;
}

void TSearchWalker::Walk(const String &folder)
{
    std::vector<TLevel> levels;
    levels.push_back({TSearchRec(), folder, nullptr});
    // A folder that cannot be listed gives no entry.
    TLevel &root = levels.back();
    bool atEntry = FindFirst(folder + PathDelim + "*.*", faAnyFile, root.Listing, TFindDetails::OnDemand) == 0;
    if (atEntry)
        root.Held = FEntries.HoldFolder(root.Listing);
    while (!levels.empty()) {
        if (FEntries.Stopped())
            return;
        if (!atEntry) {
            levels.pop_back();
            atEntry = !levels.empty() && FindNext(levels.back().Listing) == 0;
            continue;
        }
        TLevel &level = levels.back();
        const TSearchRec &entry = level.Listing;
        const std::size_t depth = levels.size();
        bool added = true;
        if (entry.Name == "." || entry.Name == "..") {
        } else if ((entry.Attr & faDirectory) && FIncludeSubFolders) {
            added = AddEntry(TSearchEntry::ekShown, &level) && Enter(levels);
        } else if (entry.Attr & faArchive) {
            added = AddFile(level);
        } else {
            added = AddEntry(TSearchEntry::ekShown, &level);
        }
        if (!added)
            return;
        // A level entered starts at its first entry.
        if (levels.size() == depth)
            atEntry = FindNext(levels.back().Listing) == 0;
    }
    if (AddEntry(TSearchEntry::ekFolderEnd, nullptr))
        FEntries.Publish();
}

bool TSearchWalker::Enter(std::vector<TLevel> &levels)
{
    if (levels.size() >= FMaxOpenFolders)
        return true; // passed over like a folder that cannot be listed
    // Folders whose files still wait for the readers count too.
    if (!FEntries.WaitForFolderRoom(levels.size(), FMaxOpenFolders))
        return false;
    const TLevel &parent = levels.back();
    TLevel child{TSearchRec(), JoinPath(parent.Folder, parent.Listing.Name), nullptr};
    if (FindFirstIn(parent.Listing, parent.Listing.Name, child.Listing, TFindDetails::OnDemand) == 0) {
        child.Held = FEntries.HoldFolder(child.Listing);
        levels.push_back(std::move(child));
    }
    return true;
}

bool TSearchWalker::AddFile(const TLevel &level)
{
    const String &name = level.Listing.Name;
    const bool masksMatch = AnyMatches(FIncludeMasks, name) && !AnyMatches(FExcludeMasks, name);
    return AddEntry(masksMatch ? TSearchEntry::ekFile : TSearchEntry::ekShown, &level, true);
}

bool TSearchWalker::AddEntry(TSearchEntry::TKind kind, const TLevel *level, bool showsPath)
{
    TSearchEntry *entry = FEntries.NewEntry();
    if (!entry)
        return false;
    // Every field is set anew, which frees what the room held before.
    entry->Kind = kind;
    entry->ShowsPath = showsPath;
    entry->Listed.Name = level ? level->Listing.Name : String();
    entry->FolderPath = showsPath ? level->Folder : String();
    entry->Text = String();
    entry->DetailsKnown = false;
    if (kind == TSearchEntry::ekFile) {
        const TSearchRec &listed = level->Listing;
        entry->Folder = level->Held;
        entry->DetailsKnown = !FindDetailsPending(listed);
        entry->Listed.Attr = listed.Attr;
        entry->Listed.Size = listed.Size;
        entry->Listed.CreationTime = listed.CreationTime;
        entry->Listed.LastAccessTime = listed.LastAccessTime;
        entry->Listed.TimeStamp = listed.TimeStamp;
    }
    FEntries.Append();
    return true;
}
