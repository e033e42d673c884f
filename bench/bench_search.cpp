// The real main window's search against the command-line tools a user would
// otherwise run, on one tree, in one run. Each round runs the window's search
// (request set in the combos and options, actionSearch executed, timed until
// the label reads "Finished") and then the tool, alternately; the figures are
// medians over the rounds and the median of the paired ratios. While a search
// runs, a timer on the UI thread records the longest gap between its ticks,
// and the peak resident memory is reset before each search and read after.
//
//   bench_search TREE [ROUNDS [QUERIES]]    (QUERIES: e.g. 34 runs queries 3 and 4)
//   BENCH_ROUNDS=1 prints every round, BENCH_PAUSES=1 every new longest pause.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "app/tmythread_class.h"
#include "platform/fmx/forms.h"
#include "bench/support/main_window.h"

extern char **environ;

namespace {
struct TQuery {
    const char *Name;
    QString Masks;
    QString Text;
    bool CaseSensitive;
    int Lines;
    std::vector<std::string> Tool;
};

struct TRun {
    double Seconds = 0;
    double LongestPauseMs = 0;
    long PeakKiB = 0;
    int Rows = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

bool SearchFinished()
{
    return Form1->SearchThread && Form1->SearchThread->Finished() && Form1->pLabelCurrent->Text() == "Finished";
}

TRun RunWindowSearch(const QString &tree, const TQuery &query)
{
    Form1->actionClear->Execute();
    Form1->pPaths->SetText(tree);
    Form1->pIncludeFiles->SetText(query.Masks);
    Form1->pExcludeFiles->SetText(QString());
    Form1->pToSearch->SetText(query.Text);
    Form1->chkIncludeSubFolders->SetIsChecked(true);
    Form1->chkCaseSensitiveSearch->SetIsChecked(query.CaseSensitive);
    Form1->pNumberOfLinesToShow->SetValue(query.Lines);
    QApplication::processEvents();
    ResetPeakMemory();

    TRun run;
    QEventLoop loop;
    QElapsedTimer lastTick;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double pause = lastTick.nsecsElapsed() / 1e6;
        if (pause > run.LongestPauseMs && getenv("BENCH_PAUSES"))
            fprintf(stderr, "pause %.1f ms at %.3f s, rows %d, finished %d\n", pause, clock.nsecsElapsed() / 1e9,
                    Form1->pStringGrid->GetRowCount(), int(SearchFinished()));
        run.LongestPauseMs = std::max(run.LongestPauseMs, pause);
        lastTick.restart();
        if (SearchFinished())
            loop.quit();
    });
    clock.start();
    lastTick.start();
    ticker.start();
    Form1->actionSearch->Execute();
    loop.exec();
    run.Seconds = clock.nsecsElapsed() / 1e9;
    run.PeakKiB = PeakMemoryKiB();
    run.Rows = Form1->pStringGrid->GetRowCount();
    return run;
}

// Runs the tool in the tree with its output in a file; returns the wall
// time and the number of lines it printed.
std::pair<double, int> RunTool(const QString &tree, const std::vector<std::string> &tool)
{
    const std::string output = "/tmp/bench_search_tool." + std::to_string(getpid()) + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> argv;
    for (const std::string &word : tool)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    const std::string folder = tree.toStdString();
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (chdir(folder.c_str()) != 0 || posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = clock.nsecsElapsed() / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream printed(output);
    int lines = 0;
    for (std::string line; std::getline(printed, line);)
        ++lines;
    std::remove(output.c_str());
    return {seconds, lines};
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TREE [ROUNDS [QUERIES]]\n", argv[0]);
        return 2;
    }
    const QString tree = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string chosen = argc > 3 ? argv[3] : "1234";

    QTemporaryDir settings;
    PrepareMainWindow(settings.path());
    QApplication app(argc, argv);
    ShowMainWindow(app);

    const QString nowhere = "zq_Gantrove_Absent_Text_7x";
    const std::vector<TQuery> queries = {
        {"1 *.c;*.h containing mutex_lock, 3 lines, case-sensitive", "*.c;*.h", "mutex_lock", true, 3,
         {"grep", "-rl", "--include=*.c", "--include=*.h", "mutex_lock", "."}},
        {"2 *, case-insensitive, a text found nowhere", "*", nowhere, false, 1,
         {"grep", "-ril", nowhere.toStdString(), "."}},
        {"3 names Kconfig*;Makefile", "Kconfig*;Makefile", "", false, 1,
         {"find", ".", "-name", "Kconfig*", "-o", "-name", "Makefile"}},
        {"4 names *.c;*.h", "*.c;*.h", "", false, 1, {"find", ".", "-name", "*.[ch]"}},
    };

    for (const TQuery &query : queries) {
        if (chosen.find(query.Name[0]) == std::string::npos)
            continue;
        RunTool(tree, query.Tool); // warm the cache
        std::vector<double> window, tool, ratio;
        double longestPause = 0;
        long peak = 0;
        int rows = 0, toolLines = 0;
        for (int round = 0; round < rounds; ++round) {
            const TRun run = RunWindowSearch(tree, query);
            const auto [toolSeconds, lines] = RunTool(tree, query.Tool);
            if (getenv("BENCH_ROUNDS"))
                std::fprintf(stderr, "round %d: %.3f s, %s %.3f s\n", round + 1, run.Seconds, query.Tool[0].c_str(),
                             toolSeconds);
            window.push_back(run.Seconds);
            tool.push_back(toolSeconds);
            ratio.push_back(run.Seconds / toolSeconds);
            longestPause = std::max(longestPause, run.LongestPauseMs);
            peak = std::max(peak, run.PeakKiB);
            rows = run.Rows;
            toolLines = lines;
        }
        std::printf("query %s\n", query.Name);
        std::printf("  Gantrove %.3f s (median of %d), %s %.3f s, paired ratio %.2fx\n", Median(window), rounds,
                    query.Tool[0].c_str(), Median(tool), Median(ratio));
        std::printf("  rows %d, tool lines %d, longest UI pause %.1f ms, peak resident memory %.0f MB\n", rows,
                    toolLines, longestPause, peak / 1024.0);
        std::fflush(stdout);
    }
    Form1->actionClear->Execute();
    std::fflush(stdout);
    _exit(0);
}
