#include "app/searchreaders.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <system_error>

#include "app/tmythread_class.h"
#include "platform/rtl/sysutils.h"

namespace {
// Reading files for a text keeps many readers busy; looking up sizes and
// times for names alone keeps a few busy, and more only contend.
constexpr std::size_t MaxTextReaders = 12;
constexpr std::size_t MaxNameReaders = 4;
// Files a reader takes at once while many wait; more would keep the
// hand-out waiting on one reader's files in turn.
constexpr std::size_t ClaimedAtOnce = 4;

String SizeText(int64 size)
{
    const float kilobytes = float(double(size) * (1.0 / 1024));
    return Format("%17s", {FormatFloat("###,###,###,##0.0", kilobytes)});
}

String TimeText(TDateTime time) { return FormatDateTime("mm/dd/yyyy HH:nn:ss", time); }

std::size_t LinesBytes(const TKxStringIntList &lines)
{
    std::size_t bytes = 0;
    for (int32 i = 0; i < lines.Count(); ++i)
        bytes += 64 + std::size_t(lines.GetText(i).size()) * sizeof(char16_t);
    return bytes;
}
} // namespace

TSearchReaders::TSearchReaders(TSearchEntries &entries, const TJob &job, std::size_t count)
    : FEntries(entries), FJob(job)
{
    FThreads.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i)
            FThreads.emplace_back(&TSearchReaders::Run, this);
    } catch (const std::system_error &) {
        // Fewer readers do the same work: the hand-out takes what they leave.
    }
}

TSearchReaders::~TSearchReaders()
{
    for (std::thread &thread : FThreads)
        thread.join();
}

std::size_t TSearchReaders::DefaultCount(bool readsText)
{
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp<std::size_t>(std::size_t(count), 1, (readsText ? MaxTextReaders : MaxNameReaders) + 1) - 1;
}

void TSearchReaders::Run()
{
    pthread_setname_np(pthread_self(), "search reader");
    TSearchEntry *files[ClaimedAtOnce];
    while (const std::size_t count = FEntries.NextFiles(files, ClaimedAtOnce))
        for (std::size_t i = 0; i < count; ++i)
            FEntries.Examined(*files[i], Examine(*files[i]));
}

// A file looked up a moment ago is known to be regular: it is opened without
// another look. One looked up when it was listed is looked at again.
int32 TSearchReaders::FindLines(const TSearchEntry &entry, bool lookedUpNow, const TJob &job, TKxStringIntList &lines,
                                const std::atomic<bool> &stop)
{
    const TSearchRec &file = entry.Listed;
    const int folder = entry.Folder->Handle();
    return lookedUpNow
               ? FindLinesInLookedUpFile(folder, file.Name, file.Size, *job.Pattern, job.NumberOfLines, lines, &stop)
               : FindLinesInListedFile(folder, file.Name, *job.Pattern, job.NumberOfLines, lines, &stop);
}

std::size_t TSearchReaders::Examine(TSearchEntry &entry, const TJob &job, const std::atomic<bool> &stop)
{
    TSearchRec &file = entry.Listed;
    // Size and times are those the file has before anything reads it; a file
    // gone since it was listed is passed over like one that cannot be read.
    const bool lookedUpNow = !entry.DetailsKnown;
    if (lookedUpNow && FindListedEntryDetails(*entry.Folder, file.Name, file) != 0)
        return 0;
    if (AnyFilterOn(job.Filters) && !MatchesFilters(file, job.Filters))
        return 0;
    auto lines = std::make_unique<TKxStringIntList>();
    // A file that cannot be read (gone since it was listed, no permission,
    // an I/O error, the search stopped) is passed over like one without a match.
    if (job.Pattern && (FindLines(entry, lookedUpNow, job, *lines, stop) != 0 || lines->IsEmpty()))
        return 0;
    const std::size_t bytes = LinesBytes(*lines) + 6 * 64;
    entry.Text = JoinPath(entry.FolderPath, file.Name);
    const String &path = entry.Text;
    entry.Row.emplace();
    entry.Row->Cells[0] = {0, file.Name};
    entry.Row->Cells[1] = {1, SizeText(file.Size)};
    entry.Row->Cells[2] = {4, TimeText(file.TimeStamp)};
    entry.Row->Cells[3] = {3, TimeText(file.LastAccessTime)};
    entry.Row->Cells[4] = {2, TimeText(file.CreationTime)};
    entry.Row->Cells[5] = {5, path};
    entry.Row->Hit = std::make_unique<TFileHit>(file.Name, path, std::move(lines));
    return bytes;
}
