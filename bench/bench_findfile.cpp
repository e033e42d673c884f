// Directory walk speed: FindFirst/FindNext over a big real tree, depth first
// into real folders as the search walks, against GNU find over the same
// tree in the same run. The tree is $GANTROVE_BENCH_TREE, else /usr.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/rtl/findfile.h"

extern char **environ;

namespace {

String benchTree()
{
    const char *tree = std::getenv("GANTROVE_BENCH_TREE");
    return String::fromUtf8(tree && *tree ? tree : "/usr");
}

// Entries seen, "." and ".." left out as the search passes them over. On
// demand, no entry's details are asked for.
int64 walk(const String &folder, TFindDetails details = TFindDetails::Eager)
{
    int64 entries = 0;
    TSearchRec rec;
    for (int32 result = FindFirst(folder + "/*.*", faAnyFile, rec, details); result == 0;
         result = FindNext(rec)) {
        if (rec.Name == u"." || rec.Name == u"..")
            continue;
        ++entries;
        benchmark::DoNotOptimize(rec.TimeStamp);
        if (rec.Attr & faDirectory)
            entries += walk(folder + "/" + rec.Name, details);
    }
    FindClose(rec);
    return entries;
}

// The entries find visits: the tree's own folder and everything below it.
int64 treeEntries()
{
    static const int64 entries = walk(benchTree()) + 1;
    return entries;
}

void runFind(const char *format)
{
    const QByteArray tree = benchTree().toUtf8();
    char *args[] = {const_cast<char *>("find"), const_cast<char *>(tree.constData()),
                    const_cast<char *>("-printf"), const_cast<char *>(format), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, "find", &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        std::abort();
}

void BM_FindFirstFindNext(benchmark::State &state)
{
    const int64 expected = treeEntries() - 1; // also warms the caches
    for (auto _ : state) {
        if (walk(benchTree()) != expected)
            state.SkipWithError("the tree changed during the run");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// Names and kinds only, as the search walks past files its masks leave out.
void BM_FindFirstFindNextOnDemand(benchmark::State &state)
{
    const int64 expected = treeEntries() - 1;
    for (auto _ : state) {
        if (walk(benchTree(), TFindDetails::OnDemand) != expected)
            state.SkipWithError("the tree changed during the run");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// find with no output: it walks, and stats only where it must.
void BM_GnuFindPrintNothing(benchmark::State &state)
{
    for (auto _ : state)
        runFind("");
    state.SetItemsProcessed(state.iterations() * treeEntries());
}

// find made to read each entry's size and three times, as FindNext gives them.
void BM_GnuFindPrintTimes(benchmark::State &state)
{
    for (auto _ : state)
        runFind("%s %A@ %C@ %T@");
    state.SetItemsProcessed(state.iterations() * treeEntries());
}

BENCHMARK(BM_FindFirstFindNext)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FindFirstFindNextOnDemand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GnuFindPrintNothing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GnuFindPrintTimes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
