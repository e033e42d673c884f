#pragma once
// The readers of a search: a few threads that take the files among the
// listed entries in walk order, ahead of the hand-out, and examine each: they
// look up its size and times, test the date and size filters and, with a
// text, read it for its matching lines; a file that passes becomes its row.
// They start with the search and have ended when it has.
#include <memory>
#include <thread>
#include <vector>

#include "app/searchentries.h"
#include "app/tsearchfilters.h"
#include "utility/textsearch.h"

class TSearchReaders {
public:
    struct TJob {
        const TTextPattern *Pattern; // null: names only
        int32 NumberOfLines;
        TSearchFilters Filters;
    };

    // Starts count readers; with none, the hand-out examines every file.
    TSearchReaders(TSearchEntries &entries, const TJob &job, std::size_t count);
    // Waits for every reader; they end once the entries are closed or stopped.
    ~TSearchReaders();
    TSearchReaders(const TSearchReaders &) = delete;
    TSearchReaders &operator=(const TSearchReaders &) = delete;

    // One for each core this process may run on besides the one the
    // hand-out takes, within a cap that is higher for reading a text.
    static std::size_t DefaultCount(bool readsText);

    // Examines one file entry; its Row is set when the file is listed.
    // Answers the bytes the row holds. Any thread.
    std::size_t Examine(TSearchEntry &entry) const { return Examine(entry, FJob, FEntries.StopFlag()); }
    static std::size_t Examine(TSearchEntry &entry, const TJob &job, const std::atomic<bool> &stop);

private:
    void Run();
    static int32 FindLines(const TSearchEntry &entry, bool lookedUpNow, const TJob &job, TKxStringIntList &lines,
                           const std::atomic<bool> &stop);

    TSearchEntries &FEntries;
    const TJob FJob;
    std::vector<std::thread> FThreads;
};
