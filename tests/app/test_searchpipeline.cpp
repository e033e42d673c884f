// The search's pieces on the other cores: the readers examine files ahead of
// the hand-out, yet what the window is given, and in which order, is the same
// with one reader and with many; what a reader looks up comes before its
// read; pause, stop and the end leave no thread behind.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/searchreaders.h"
#include "app/searchwalker.h"
#include "test_searchthread_support.h"

using namespace searchtest;

namespace {
// What the window was given, in order: each label text with the rows there
// were when it was shown, then every row's cells and lines.
struct TShown {
    std::vector<std::pair<String, int32>> Labels;
    std::vector<std::vector<String>> Rows;

    bool operator==(const TShown &) const = default;
};

void PrintTo(const TShown &shown, std::ostream *out)
{
    for (const auto &[text, rows] : shown.Labels)
        *out << "\n  " << rows << " " << text.toStdString();
    for (const std::vector<String> &row : shown.Rows) {
        *out << "\n ";
        for (const String &cell : row)
            *out << " | " << cell.toStdString();
    }
}

TShown SearchAndRecord(const TRequest &request)
{
    TSearchWindow w;
    TShown shown;
    w.Label->OnText = [&](const String &text) { shown.Labels.emplace_back(text, w.Rows()); };
    Search(w, request);
    for (int32 row = 0; row < w.Rows(); ++row) {
        std::vector<String> cells;
        // Reading a file may move its access time on, so a second search of
        // the same tree may differ there.
        for (int32 column : {0, 1, 2, 4, 5})
            cells.push_back(w.Grid->GetCell(column, row));
        const TFileHit &hit = *w.Hit(row);
        cells.push_back(hit.FileName);
        cells.push_back(hit.Path);
        for (int32 line = 0; line < hit.Lines->Count(); ++line)
            cells.push_back(QString::number(hit.Lines->GetNumber(line)) + ":" + hit.Lines->GetText(line));
        shown.Rows.push_back(cells);
    }
    return shown;
}

// Runs the search with the process held to one core, so that it has no
// reader and the hand-out examines every file itself.
TShown SearchOnOneCore(const TRequest &request)
{
    cpu_set_t all, one;
    EXPECT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    EXPECT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    EXPECT_EQ(TSearchReaders::DefaultCount(!request.Text.isEmpty()), 0u);
    TShown shown = SearchAndRecord(request);
    EXPECT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    return shown;
}

QByteArray Utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

void SetTimes(const String &path, time_t access, time_t modification)
{
    const timeval times[2] = {{access, 0}, {modification, 0}};
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0);
}

const char *const NotUtf8Name = "/sub2/bad\xFF.txt";

// Every kind of entry, encoding, line end and name the walk meets, in
// several folders, with enough files that the readers run ahead.
void MakeEveryCase(const TTree &tree)
{
    for (int folder = 0; folder < 6; ++folder) {
        const String sub = QString("sub%1/deeper%2").arg(folder).arg(folder % 2);
        tree.Folder(sub);
        for (int i = 0; i < 40; ++i) {
            const String name = QString("%1/f%2").arg(sub).arg(i);
            switch (i % 8) {
            case 0: tree.File(name + ".txt", "one\nNeedle here\r\nno\rneedle again\n"); break;
            case 1: tree.File(name + ".log", "\xEF\xBB\xBFutf8 n\xC3\xA9""edle NEEDLE\n"); break;
            case 2: tree.File(name + ".txt", "\xFF\xFE" + Utf16("a\r\nthe needle\r\n", false)); break;
            case 3: tree.File(name + ".txt", "\xFE\xFF" + Utf16("needle\nneedle\nneedle\n", true)); break;
            case 4: tree.File(name + ".txt", "ansi \xE9 needle\n"); break;
            case 5: tree.File(name + ".c", QByteArray(3000, 'x') + "\n needle"); break;
            case 6: tree.File("old" + QString::number(i) + name.section('/', -1) + ".txt", "needle\n"); break;
            default: tree.File(name + ".bin", QByteArray("needle\0\1\2", 9)); break;
            }
        }
        tree.File(sub + "/a-long.c", QByteArray(300000, 'y') + "needle\n");
        tree.File(sub + QString("/data%1.bin").arg(folder), QByteArray(1536 * folder, 'z'));
        tree.File(sub + "/n\xC3\xA4me.txt", "needle\n");
    }
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.Path("sub0/pipe.txt")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("sub1", tree.Path("sub0/loop")));
    ASSERT_TRUE(QFile::link("missing.txt", tree.Path("sub0/dangling.txt")));
    ASSERT_TRUE(QFile::link("deeper0/f0.txt", tree.Path("sub0/link.txt")));
    const QByteArray notUtf8 = QFile::encodeName(tree.Root) + NotUtf8Name;
    const int fd = ::open(notUtf8.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "needle\n", 7), 7);
    ::close(fd);
    // Fixed times, so that the date filter below picks a known half.
    QDirIterator it(tree.Root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    for (int i = 0; it.hasNext(); ++i) {
        const String path = it.next();
        if (!QFileInfo(path).isFile())
            continue;
        SetTimes(path, 1600000000 + i * 3600, 1500000000 + i * 86400);
    }
}
} // namespace

TEST(SearchPipeline, NoReaderAndManyGiveTheWindowTheSameCallsInTheSameOrder)
{
    TTree tree;
    MakeEveryCase(tree);
    TSearchFilters sized;
    sized.MinimunFileSize = true;
    sized.MinimunSize = 2;
    sized.MinimunSizeUnit = 1; // 2 KB
    TSearchFilters dated;
    dated.TimeStamp = dated.TimeStampTo = true;
    dated.TimeStampToDate = 44000; // 2020-06-18
    const TRequest requests[] = {
        {.Paths = {tree.Root}, .Include = {"*.txt", "*.log", "[a-c]*.c", "data?.bin", "*.bin"}, .Exclude = {"old*"},
         .Text = "needle", .Lines = 2},
        {.Paths = {tree.Root}, .Text = "NEEDLE", .CaseSensitive = true},
        {.Paths = {tree.Path("sub1"), tree.Path("sub0")}, .Include = {"*"}, .Text = "n\u00E9edle"},
        {.Paths = {tree.Root}, .Include = {"*"}},
        {.Paths = {tree.Root + "/"}, .Include = {"*.txt"}, .SubFolders = false},
        {.Paths = {tree.Root}, .Include = {"*"}, .Filters = sized},
        {.Paths = {tree.Root}, .Include = {"*"}, .Text = "needle", .Filters = dated},
    };
    for (const TRequest &request : requests) {
        SCOPED_TRACE(request.Text.toStdString() + " " + request.Include.front().toStdString());
        const TShown many = SearchAndRecord(request);
        const TShown one = SearchOnOneCore(request);
        EXPECT_FALSE(many.Labels.empty());
        EXPECT_EQ(many.Labels.back().first, "Finished");
        EXPECT_EQ(one, many);
    }
    // Not every request is empty, and the folder's own separator is not doubled.
    const TShown all = SearchAndRecord(requests[0]);
    EXPECT_GT(all.Rows.size(), 100u);
    for (const auto &[text, rows] : all.Labels)
        EXPECT_FALSE(text.contains("//")) << text.toStdString();
    const TShown flat = SearchAndRecord(requests[4]);
    for (const auto &[text, rows] : flat.Labels)
        EXPECT_FALSE(text.contains("//")) << text.toStdString();
    // QTemporaryDir cannot remove a name that is not UTF-8.
    ::unlink((QFile::encodeName(tree.Root) + NotUtf8Name).constData());
}

// The file's size and times come from before it is read: reading a file
// whose access time is older than its modification moves the access time on.
TEST(SearchPipeline, ATextSearchShowsTheLastAccessTheFileHadBeforeItWasRead)
{
    TTree tree;
    const String path = tree.File("read.txt", "needle\n");
    SetTimes(path, 946684800, time(nullptr) - 60); // accessed 2000-01-01, modified a minute ago
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        SetTimes(path, 946684800, time(nullptr) - 60);
        TRequest request{.Paths = {tree.Root}, .Text = "needle"};
        request.Filters.MaximunFileSize = filtered;
        request.Filters.MaximunSize = 1000;
        TSearchWindow w;
        Search(w, request);
        ASSERT_EQ(w.Rows(), 1);
        EXPECT_EQ(w.Grid->GetCell(3, 0), "01/01/2000 00:00:00");
    }
}

// A file removed, or replaced by a folder, after the walk listed it and
// before a reader came to it is passed over like one that cannot be read.
TEST(SearchPipeline, AFileGoneBetweenItsListingAndItsReadingIsPassedOver)
{
    const TTextPattern pattern("needle", false);
    for (const TTextPattern *text : {&pattern, static_cast<const TTextPattern *>(nullptr)}) {
        SCOPED_TRACE(text ? "text" : "names only");
        TTree tree;
        tree.File("keeper.txt", "needle\n");
        const String removed = tree.File("removed.txt", "needle\n");
        const String nowFolder = tree.File("now-folder.txt", "needle\n");
        TSearchEntries entries({});
        const std::vector<TMask> everything{TMask("*")};
        TSearchWalker(entries, everything, {}, true, 64).Walk(tree.Root);
        entries.Close();
        ASSERT_TRUE(QFile::remove(removed));
        ASSERT_TRUE(QFile::remove(nowFolder));
        ASSERT_TRUE(QDir().mkdir(nowFolder));
        std::vector<String> listed;
        TSearchEntry *entry = nullptr;
        while (entries.NextFiles(&entry, 1) == 1) {
            TSearchReaders::Examine(*entry, {text, 10, TSearchFilters()}, entries.StopFlag());
            if (entry->Row)
                listed.push_back(entry->Row->Cells[0].Text);
        }
        EXPECT_EQ(listed, std::vector<String>{"keeper.txt"});
    }
}

namespace {
// The threads of this process.
int ThreadCount()
{
    int count = 0;
    if (DIR *tasks = ::opendir("/proc/self/task")) {
        while (const dirent *entry = ::readdir(tasks))
            count += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return count;
}

void LargeTree(const TTree &tree, int folders, int files)
{
    for (int folder = 0; folder < folders; ++folder)
        for (int i = tree.Folder(QString("d%1").arg(folder)).isEmpty() ? files : 0; i < files; ++i)
            tree.File(QString("d%1/f%2.txt").arg(folder).arg(i), "hay\nneedle\n");
}

} // namespace

// Paused, the window is given nothing more while the readers fill their room
// ahead; stopped, every thread of the search ends, and what was shown is a
// walk's beginning in walk order.
TEST(SearchPipeline, PauseAndStopOnALargeTreeWithManyReaders)
{
    TTree tree;
    LargeTree(tree, 40, 100);
    const TShown whole = SearchAndRecord({.Paths = {tree.Root}, .Text = "needle"});
    ASSERT_EQ(whole.Rows.size(), 4000u);
    const int threadsBefore = ThreadCount();

    TSearchWindow w;
    TShown shown;
    const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}, .Text = "needle"});
    w.Label->OnText = [&](const String &text) {
        shown.Labels.emplace_back(text, w.Rows());
        if (shown.Labels.size() == 500)
            thread->PauseSearch();
        if (shown.Labels.size() == 2000)
            thread->StopSearch();
    };
    thread->Start();
    ASSERT_TRUE(ServeUntil([&] { return shown.Labels.size() >= 500; }));
    const auto heldAt = shown.Labels.size();
    const int32 rowsAt = w.Rows();
    // However long it is served, a paused search gives the window nothing more.
    for (int i = 0; i < 50; ++i) {
        CheckSynchronize();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(shown.Labels.size(), heldAt);
    EXPECT_EQ(w.Rows(), rowsAt);
    EXPECT_FALSE(thread->Finished());
    thread->ContinueSearch();
    ServeUntilFinished(*thread);
    EXPECT_EQ(w.Label->Text(), "Finished");
    // The readers and the walker were joined before "Finished"; the search
    // thread itself ends a moment after.
    EXPECT_TRUE(ServeUntil([&] { return ThreadCount() == threadsBefore; })) << ThreadCount();
    // What was shown is the whole search's beginning, as one walk gives it.
    ASSERT_LT(shown.Labels.size(), whole.Labels.size());
    shown.Labels.pop_back(); // "Finished"
    EXPECT_TRUE(std::equal(shown.Labels.begin(), shown.Labels.end(), whole.Labels.begin()));
    ASSERT_LE(w.Rows(), int32(whole.Rows.size()));
    for (int32 row = 0; row < w.Rows(); ++row)
        EXPECT_EQ(w.Grid->GetCell(5, row), whole.Rows[std::size_t(row)][4]);
}

// A pause made at once after the start, before the thread has run a line,
// holds the search before its first entry.
TEST(SearchPipeline, APauseMadeRightAfterTheStartHolds)
{
    TTree tree;
    LargeTree(tree, 2, 20);
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        TSearchWindow w;
        const std::unique_ptr<TMyThread> thread = NewSearch(w, {.Paths = {tree.Root}});
        thread->Start();
        thread->PauseSearch();
        for (int i = 0; i < 5; ++i) {
            CheckSynchronize();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(w.Label->Texts.empty());
        thread->StopSearch();
        ServeUntilFinished(*thread);
        // The stop wakes the walk, which still examines the entry it waited at.
        EXPECT_LE(w.Label->Texts.size(), 2u);
        EXPECT_EQ(w.Label->Text(), "Finished");
    }
}

namespace {
// Removes a tree however deep, one level at a time through open folders.
void RemoveDeepTree(int parent, const char *name)
{
    std::vector<std::pair<int, std::string>> levels{{parent, name}};
    while (!levels.empty()) {
        const auto [at, folder] = levels.back();
        const int fd = ::openat(at, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        std::string child;
        if (fd >= 0) {
            DIR *dir = ::fdopendir(::dup(fd));
            while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
                if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                    continue;
                if (entry->d_type == DT_DIR && child.empty())
                    child = entry->d_name;
                else if (entry->d_type != DT_DIR)
                    ::unlinkat(fd, entry->d_name, 0);
            }
            if (dir)
                ::closedir(dir);
        }
        if (!child.empty()) {
            levels.emplace_back(fd, child);
            continue;
        }
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(at, folder.c_str(), AT_REMOVEDIR);
        if (at != parent)
            ::close(at);
        levels.pop_back();
    }
}

struct TDescriptorLimit {
    rlimit Saved{};
    explicit TDescriptorLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_NOFILE, &Saved);
        rlimit lowered = Saved;
        lowered.rlim_cur = std::min(limit, Saved.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~TDescriptorLimit() { setrlimit(RLIMIT_NOFILE, &Saved); }
};
} // namespace

// A tree far deeper than the descriptors allow to hold open: the walk keeps
// no level in the call stack, passes over the folders beyond what the
// descriptors allow like unreadable ones, and ends with the files above.
TEST(SearchPipeline, ATreeDeeperThanTheDescriptorLimitEndsFinishedWithTheFilesAbove)
{
    TTree tree;
    const int root = ::open(QFile::encodeName(tree.Root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    int at = ::dup(root);
    constexpr int Depth = 3000;
    for (int level = 0; level < Depth; ++level) {
        ASSERT_EQ(::mkdirat(at, "level", 0755), 0) << level;
        const int next = ::openat(at, "level", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (level == 10 || level == Depth - 1) {
            const int file = ::openat(next, level == 10 ? "shallow.txt" : "deep.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_EQ(::write(file, "needle\n", 7), 7);
            ::close(file);
        }
        ::close(at);
        at = next;
    }
    ::close(at);
    {
        const TDescriptorLimit limit(256);
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Text = "needle"});
        EXPECT_EQ(w.Names(), std::vector<String>{"shallow.txt"});
        EXPECT_EQ(w.Label->Text(), "Finished");
    }
    {
        // With descriptors enough, the deepest file is found too.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_max >= rlim_t(Depth) + 512) {
            const TDescriptorLimit raised(rlim_t(Depth) + 512);
            TSearchWindow w;
            Search(w, {.Paths = {tree.Root}, .Text = "needle"});
            std::vector<String> names = w.Names();
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<String>{"deep.txt", "shallow.txt"}));
        }
    }
    RemoveDeepTree(root, "level");
    ::close(root);
}

// Bytes the heap holds now. A sanitizer's allocator keeps freed blocks aside
// for a while, so there its own count of live bytes is taken.
int64 LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return int64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return int64(info.uordblks + info.hblkhd);
#endif
}

// A chain of 800 folders with names of 255 bytes: its deepest path holds
// 200 KiB, and the walk's memory stays near that, not 800 times that.
TEST(SearchPipeline, ADeepTreeOfLongNamesKeepsTheMemoryBounded)
{
    constexpr int Depth = 800;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < rlim_t(Depth) + 512)
        GTEST_SKIP() << "too few descriptors to walk the tree";
    TTree tree;
    const int root = ::open(QFile::encodeName(tree.Root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    const std::string name(255, 'n');
    String deepest = tree.Root;
    int at = ::dup(root);
    for (int level = 0; level < Depth; ++level) {
        ASSERT_EQ(::mkdirat(at, name.c_str(), 0755), 0) << level;
        const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
        deepest += "/" + String::fromStdString(name);
    }
    const int file = ::openat(at, "deep.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(file, "needle\n", 7), 7);
    ::close(file);
    ::close(at);
    {
        const TDescriptorLimit raised(rlim_t(Depth) + 512);
        const int64 before = LiveHeapBytes();
        std::atomic<bool> searched{false};
        std::atomic<int64> most{0};
        // The walk goes down and back up before the window shows its labels,
        // so the heap is looked at all along.
        std::thread watch([&] {
            for (; !searched.load(); std::this_thread::sleep_for(std::chrono::microseconds(100)))
                most.store(std::max(most.load(), LiveHeapBytes() - before));
        });
        TSearchWindow w;
        Search(w, {.Paths = {tree.Root}, .Text = "needle"});
        searched.store(true);
        watch.join();
        EXPECT_LT(most.load(), int64(64) << 20);
        ASSERT_EQ(w.Names(), std::vector<String>{"deep.txt"});
        EXPECT_EQ(w.Grid->GetCell(5, 0), deepest + "/deep.txt");
        EXPECT_EQ(w.Label->Text(), "Finished");
    }
    RemoveDeepTree(root, name.c_str());
    ::close(root);
}

// A wide tree under a tight descriptor limit: the listers run ahead as far
// as the folders they may hold open allow, and the search still gives what
// it gives with descriptors enough.
TEST(SearchPipeline, AWideTreeUnderATightDescriptorLimitGivesTheSameResults)
{
    TTree tree;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            for (int c = 0; c < 4; ++c)
                tree.Folder(QString("a%1/b%2/c%3").arg(a).arg(b).arg(c));
            tree.File(QString("a%1/b%2/c0/f.txt").arg(a).arg(b), "needle\n");
            tree.File(QString("a%1/b%2/c3/g.txt").arg(a).arg(b), "needle\n");
        }
    const TRequest request{.Paths = {tree.Root}, .Text = "needle"};
    const TShown plenty = SearchAndRecord(request);
    ASSERT_EQ(plenty.Rows.size(), 288u);
    const TDescriptorLimit limit(200);
    EXPECT_EQ(SearchAndRecord(request), plenty);
}

// With little room and one slow reader, the hand-out passes many entries
// without a file before the reader's place, and the walk fills their room
// again: the reader still takes every file once, in walk order.
TEST(SearchPipeline, EntriesWithoutAFileHandedOutBeforeTheReadersPlaceAreNeverTakenForFiles)
{
    TTree tree;
    for (int folder = 0; folder < 20; ++folder) {
        tree.Folder(QString("d%1").arg(folder));
        for (int i = 0; i < 100; ++i)
            tree.File(QString("d%1/%2%3.txt").arg(folder).arg(i % 50 == 0 ? "hit" : "other").arg(i), "x");
    }
    TSearchEntries entries({.Entries = 32, .TextBytes = 1u << 20, .Files = 2, .RowBytes = 1u << 20});
    const std::vector<TMask> hits{TMask("hit*")};
    const TSearchReaders::TJob job{nullptr, 1, TSearchFilters()};
    std::vector<String> handedOut;
    {
        const TSearchReaders readers(entries, job, 1);
        std::thread walk([&] { TSearchWalker(entries, hits, {}, true, 64).Walk(tree.Root); });
        bool examine = false;
        for (TSearchEntry *entry = entries.Next(examine); entry && entry->Kind != TSearchEntry::ekFolderEnd;
             entry = entries.Next(examine)) {
            if (examine) {
                entries.Examined(*entry, readers.Examine(*entry));
                continue;
            }
            if (entry->Kind == TSearchEntry::ekFile) {
                EXPECT_TRUE(entry->Row.has_value()) << entry->Listed.Name.toStdString();
                handedOut.push_back(entry->Listed.Name);
            }
            entries.Release(*entry);
        }
        walk.join();
        entries.Close();
    }
    EXPECT_EQ(handedOut.size(), 40u);
}
