#pragma once
// The walk of one folder of a request, depth first, on a thread of its own:
// every entry becomes a search entry in the order the walk meets it, ahead of
// the hand-out. The folders being walked are held open in a list, not in the
// call stack, so no depth can exhaust the thread's stack; a folder that would
// take the descriptors the readers need is passed over like one that cannot
// be listed.
#include <vector>

#include "app/searchentries.h"
#include "app/searchlisters.h"
#include "platform/rtl/masks.h"

class TSearchWalker {
public:
    using TMasks = std::vector<TMask>;

    // maxOpenFolders: how many folders the walk may hold open at once;
    // listers: the threads that list folders ahead of it.
    TSearchWalker(TSearchEntries &entries, const TMasks &includeMasks, const TMasks &excludeMasks,
                  bool includeSubFolders, std::size_t maxOpenFolders, std::size_t listers = 0);

    // Lists the folder's entries and ends them with an ekFolderEnd entry;
    // returns early when the search stops.
    void Walk(const String &folder);

    // The folders a walk may hold open within the process's descriptor limit.
    static std::size_t OpenFolderLimit(std::size_t readers);

private:
    struct TLevel {
        // Only the deepest level holds its path, which begins with each
        // parent's (a path per level would take the square of the depth).
        String Folder;
        qsizetype ParentLength = 0; // of the parent's path in Folder
        TFolderListing Listing;
        const TListedItem *Item = nullptr; // the entry at hand
        // The listings of its sub-folders asked for ahead, in order.
        std::vector<std::shared_ptr<TSearchListers::TJob>> SubFolders;
        std::size_t NextSubFolder = 0;
        std::vector<uint32> Order; // its place among the listers' jobs
    };

    // level: the entry at hand of that level; none for the end of the walk.
    bool AddEntry(TSearchEntry::TKind kind, const TLevel *level, bool showsPath = false);
    bool AddFile(const TLevel &level);
    // Asks the listers for the sub-folders the walk will enter.
    void ListAhead(TLevel &level);
    // Opens the sub-folder of the top level named by its current entry.
    // False once the search stopped.
    bool Enter(std::vector<TLevel> &levels);

    TSearchEntries &FEntries;
    const TMasks &FIncludeMasks;
    const TMasks &FExcludeMasks;
    bool FIncludeSubFolders;
    std::size_t FMaxOpenFolders;
    std::size_t FListers;
    TSearchListers *FListersAhead = nullptr; // while Walk runs
};
