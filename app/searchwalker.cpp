/*
 * Walks a folder tree depth first on a stack of levels, without recursion, appending one entry for
 * each item met and an end entry last. Walk takes the next item of the top level; Enter pushes a
 * level for a sub-folder, with a listing from the listers or one it makes itself, and a level with
 * no items left is popped. Only the top level keeps its path, which is handed back, shortened, on
 * the way up. A stop noticed on the way ends the walk without the end entry.
 */
#include "app/searchwalker.h"

#include <algorithm>
#include <sys/resource.h>

#include "platform/rtl/fileutils.h"

namespace {
bool AnyMatches(const std::vector<TMask> &masks, const String &name)
{
    // An empty list matches nothing: without include masks no file is examined, without exclude
    // masks none is left out by them.
    return std::any_of(masks.begin(), masks.end(), [&name](const TMask &mask) { return mask.Matches(name); });
}

// Descriptors kept for the readers' files, the window and the libraries.
constexpr std::size_t ReservedDescriptors = 128;
constexpr std::size_t LeastOpenFolders = 16;
} // namespace

TSearchWalker::TSearchWalker(TSearchEntries &entries, const TMasks &includeMasks, const TMasks &excludeMasks,
                             bool includeSubFolders, std::size_t maxOpenFolders, std::size_t listers)
    : FEntries(entries), FIncludeMasks(includeMasks), FExcludeMasks(excludeMasks),
      FIncludeSubFolders(includeSubFolders), FMaxOpenFolders(std::max(maxOpenFolders, std::size_t(1))),
      FListers(includeSubFolders ? listers : 0)
{
}

std::size_t TSearchWalker::OpenFolderLimit(std::size_t readers)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::size_t(1) << 20;
    const std::size_t reserved = ReservedDescriptors + readers;
    const auto available = std::size_t(limit.rlim_cur);
    // Compared before subtracting, as the unsigned difference could wrap. With a limit of 1024 and
    // 12 readers, 140 are reserved and 884 remain; with a limit of 150 the answer is 16.
    return available > reserved + LeastOpenFolders ? available - reserved : LeastOpenFolders;
}

void TSearchWalker::Walk(const String &folder)
{
    // The listers hold at most half the folders the walk may open.
    TSearchListers listers(FEntries, FListers, FMaxOpenFolders / 2, FMaxOpenFolders);
    FListersAhead = &listers;
    std::vector<TLevel> levels(1);
    TLevel &root = levels.back();
    root.Folder = folder;
    // A folder that cannot be listed gives no entry.
    if (!root.Listing.Open(FEntries, folder))
        levels.clear();
    else
        ListAhead(root);
    while (!levels.empty()) {
        if (FEntries.Stopped())
            return;
        TLevel &level = levels.back();
        level.Item = level.Listing.Next();
        if (!level.Item) {
            String path = std::move(level.Folder);
            const qsizetype parentLength = level.ParentLength;
            levels.pop_back();
            if (!levels.empty()) {
                // Cuts the child's name off: "/a/b" with a ParentLength of 2 gives "/a" again, and
                // "/a" with 1 gives "/".
                path.truncate(parentLength);
                levels.back().Folder = std::move(path);
            }
            continue;
        }
        const TSearchRec &item = level.Item->Entry;
        bool added = true;
        if ((item.Attr & faDirectory) && FIncludeSubFolders)
            added = AddEntry(TSearchEntry::ekShown, &level) && Enter(levels);
        else if (item.Attr & faArchive)
            added = AddFile(level);
        else
            added = AddEntry(TSearchEntry::ekShown, &level);
        if (!added)
            return;
    }
    // Append publishes only now and then, so the last entries need this Publish to reach the
    // hand-out.
    if (AddEntry(TSearchEntry::ekFolderEnd, nullptr))
        FEntries.Publish();
}

void TSearchWalker::ListAhead(TLevel &level)
{
    if (!FListersAhead->Running() || !FIncludeSubFolders)
        return;
    level.SubFolders = FListersAhead->SubFolderJobs(level.Listing, level.Order);
    FListersAhead->Ahead(level.SubFolders);
}

bool TSearchWalker::Enter(std::vector<TLevel> &levels)
{
    if (levels.size() >= FMaxOpenFolders)
        return true; // passed over like a folder that cannot be listed
    TLevel &parent = levels.back();
    TLevel child;
    child.Folder = JoinPath(parent.Folder, parent.Item->Entry.Name);
    // Folders whose files still wait for the readers count too, and those
    // the listers hold for the walk.
    const std::size_t ownLevels = levels.size();
    // Both counts go in as the walk's own, since those folders are given up only as the walk moves
    // on: waiting for them here might never end.
    const auto roomToOpen = [&] {
        return FEntries.WaitForFolderRoom(ownLevels + FListersAhead->HeldAhead(), FMaxOpenFolders);
    };
    bool opened;
    // Jobs exist for the folders among the items read ahead, in item order, and the walk meets
    // them in that order, so a running index pairs them. Later folders have no job and are opened
    // here.
    if (parent.NextSubFolder < parent.SubFolders.size()) {
        TSearchListers::TJob &job = *parent.SubFolders[parent.NextSubFolder++];
        child.Order = job.Order;
        opened = FListersAhead->Take(job, child.Listing, roomToOpen);
        // A lister that listed the folder has asked for its sub-folders too.
        child.SubFolders = std::move(job.SubFolders);
    } else {
        opened = roomToOpen() && child.Listing.Open(FEntries, *parent.Listing.Held(), parent.Item->Entry.Name);
    }
    if (FEntries.Stopped())
        return false;
    if (opened) {
        if (child.SubFolders.empty())
            ListAhead(child);
        // parent refers into levels, so its last use comes before push_back, which can move them.
        child.ParentLength = parent.Folder.size();
        parent.Folder = String();
        levels.push_back(std::move(child));
    }
    return true;
}

bool TSearchWalker::AddFile(const TLevel &level)
{
    const String &name = level.Item->Entry.Name;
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
    entry->Listed = level ? ListedEntry(level->Item->Entry) : TSearchRec();
    entry->FolderPath = showsPath ? level->Folder : String();
    entry->Text = String();
    entry->DetailsKnown = false;
    // The hold keeps the folder open after the walk has left it, since a reader opens the file by
    // its name within it.
    if (kind == TSearchEntry::ekFile) {
        entry->Folder = level->Listing.Held();
        entry->DetailsKnown = !level->Item->DetailsPending;
    }
    FEntries.Append();
    return true;
}
