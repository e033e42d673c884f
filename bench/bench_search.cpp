// The real main window's search, the window shown, against the command-line
// tools a user would otherwise run, on one tree, in one run. Each round runs
// the window's search (request set in the combos and options, actionSearch
// executed, timed until the label reads "Finished") and then each tool,
// alternately; the figures are medians over the rounds and the medians of the
// rounds' paired ratios. Text queries are also run with the whole benchmark
// and grep held to one core (a copy of this program under taskset -c 0).
// While a search runs, a timer on the window thread records the longest gap
// between its ticks and the thread's CPU time is read; the peak resident
// memory is reset before each search and read after.
//
//   bench_search TREE [ROUNDS [QUERIES]]    (QUERIES: e.g. 34 runs queries 3 and 4)
//   BENCH_ROUNDS=1 prints every round, BENCH_PAUSES=1 every new longest pause.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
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
// Set in the copy that runs on one core: where it writes its figures.
const char *const OneCoreVariable = "BENCH_ONE_CORE_REPORT";

struct TTool {
    std::string Name;
    std::vector<std::string> Argv;
};

struct TQuery {
    char Id;
    const char *Description;
    QString Masks;
    QString Text;
    bool CaseSensitive;
    int Lines;
    std::vector<TTool> Tools;
    bool IsText() const { return !Text.isEmpty(); }
};

struct TRun {
    double Seconds = 0;
    double WindowCpuSeconds = 0;
    double LongestPauseMs = 0;
    long PeakKiB = 0;
    int Rows = 0;
};

struct TToolFigures {
    std::vector<double> Seconds;
    std::vector<double> Ratios; // Gantrove/tool, per round
    int Lines = 0;
};

struct TQueryFigures {
    std::vector<double> Seconds;
    std::vector<double> WindowCpuShares;
    double LongestPauseMs = 0;
    long PeakKiB = 0;
    int Rows = 0;
    std::vector<TToolFigures> Tools;
};

// The one-core copy's medians for a text query.
struct TOneCore {
    double Seconds = 0;
    double GrepSeconds = 0;
    double Ratio = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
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

// CPU time of the calling thread.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool SearchFinished()
{
    return Form1->SearchThread && Form1->SearchThread->Finished() && Form1->pLabelCurrent->Text() == "Finished";
}

void SetRequest(const QString &tree, const TQuery &query)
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
}

// Runs on the window thread, which the ticker wakes every millisecond.
TRun RunWindowSearch(const QString &tree, const TQuery &query)
{
    SetRequest(tree, query);
    ResetPeakMemory();

    TRun run;
    QEventLoop loop;
    QElapsedTimer lastTick;
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    double cpuAtStart = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double pause = lastTick.nsecsElapsed() / 1e6;
        if (pause > run.LongestPauseMs && getenv("BENCH_PAUSES"))
            fprintf(stderr, "pause %.1f ms at %.3f s, rows %d, finished %d\n", pause, clock.nsecsElapsed() / 1e9,
                    Form1->pStringGrid->GetRowCount(), int(SearchFinished()));
        run.LongestPauseMs = std::max(run.LongestPauseMs, pause);
        lastTick.restart();
        if (SearchFinished()) {
            run.Seconds = clock.nsecsElapsed() / 1e9;
            run.WindowCpuSeconds = ThreadCpuSeconds() - cpuAtStart;
            loop.quit();
        }
    });
    cpuAtStart = ThreadCpuSeconds();
    clock.start();
    lastTick.start();
    ticker.start();
    Form1->actionSearch->Execute();
    loop.exec();
    run.PeakKiB = PeakMemoryKiB();
    run.Rows = Form1->pStringGrid->GetRowCount();
    return run;
}

// Runs a program to its end, in the folder when one is given, with its
// output in a file or in /dev/null; returns its wait status.
int RunProgram(const std::vector<std::string> &argv, const std::string &folder, const std::string &output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> words;
    for (const std::string &word : argv)
        words.push_back(const_cast<char *>(word.c_str()));
    words.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ) != 0) {
        std::perror(words[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// A file of this process's own in the temporary folder ($TMPDIR).
std::string ScratchFile(const char *purpose)
{
    return QDir::tempPath().toStdString() + "/bench_search_" + purpose + "." + std::to_string(getpid());
}

// Runs the tool in the tree; returns the wall time and the number of lines
// it printed.
std::pair<double, int> RunTool(const QString &tree, const TTool &tool)
{
    const std::string output = ScratchFile("tool");
    QElapsedTimer clock;
    clock.start();
    RunProgram(tool.Argv, tree.toStdString(), output);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::ifstream printed(output);
    int lines = 0;
    for (std::string line; std::getline(printed, line);)
        ++lines;
    std::remove(output.c_str());
    return {seconds, lines};
}

TQueryFigures Measure(const QString &tree, const TQuery &query, int rounds)
{
    for (const TTool &tool : query.Tools)
        RunTool(tree, tool); // warm the cache
    TQueryFigures figures;
    figures.Tools.resize(query.Tools.size());
    for (int round = 0; round < rounds; ++round) {
        const TRun run = RunWindowSearch(tree, query);
        figures.Seconds.push_back(run.Seconds);
        figures.WindowCpuShares.push_back(run.WindowCpuSeconds / run.Seconds);
        figures.LongestPauseMs = std::max(figures.LongestPauseMs, run.LongestPauseMs);
        figures.PeakKiB = std::max(figures.PeakKiB, run.PeakKiB);
        figures.Rows = run.Rows;
        if (getenv("BENCH_ROUNDS"))
            std::fprintf(stderr, "q%c round %d: Gantrove %.3f s", query.Id, round + 1, run.Seconds);
        for (size_t i = 0; i < query.Tools.size(); ++i) {
            const auto [seconds, lines] = RunTool(tree, query.Tools[i]);
            figures.Tools[i].Seconds.push_back(seconds);
            figures.Tools[i].Ratios.push_back(run.Seconds / seconds);
            figures.Tools[i].Lines = lines;
            if (getenv("BENCH_ROUNDS"))
                std::fprintf(stderr, ", %s %.3f s", query.Tools[i].Name.c_str(), seconds);
        }
        if (getenv("BENCH_ROUNDS"))
            std::fprintf(stderr, "%s\n", getenv(OneCoreVariable) ? " (one core)" : "");
    }
    return figures;
}

std::vector<TQuery> Queries()
{
    const QString nowhere = "zq_Gantrove_Absent_Text_7x";
    const std::string absent = nowhere.toStdString();
    // rg searches every file as the window does: no ignore files, hidden
    // files and binary files too.
    return {
        {'1', "*.c;*.h containing mutex_lock, 3 lines, case-sensitive", "*.c;*.h", "mutex_lock", true, 3,
         {{"grep", {"grep", "-rl", "--include=*.c", "--include=*.h", "mutex_lock", "."}},
          {"rg", {"rg", "-uuu", "-l", "-s", "-g", "*.c", "-g", "*.h", "mutex_lock", "."}}}},
        {'2', "*, case-insensitive, a text found nowhere", "*", nowhere, false, 1,
         {{"grep", {"grep", "-ril", absent, "."}}, {"rg", {"rg", "-uuu", "-l", "-i", absent, "."}}}},
        // The window lists every entry but folders, and without the
        // case-sensitive option its masks ignore case.
        {'3', "names Kconfig*;Makefile", "Kconfig*;Makefile", "", false, 1,
         {{"find", {"find", ".", "!", "-type", "d", "(", "-iname", "Kconfig*", "-o", "-iname", "Makefile", ")"}}}},
        {'4', "names *.c;*.h", "*.c;*.h", "", false, 1,
         {{"find", {"find", ".", "!", "-type", "d", "-iname", "*.[ch]"}}}},
    };
}

// The one-core copy: the window against grep alone, its medians written
// to the report file as "ID SECONDS GREP_SECONDS RATIO" lines.
void MeasureOnOneCore(const QString &tree, const std::vector<TQuery> &queries, int rounds, const char *report)
{
    std::ofstream out(report);
    for (TQuery query : queries) {
        query.Tools.resize(1);
        const TQueryFigures figures = Measure(tree, query, rounds);
        out << query.Id << ' ' << Median(figures.Seconds) << ' ' << Median(figures.Tools[0].Seconds) << ' '
            << Median(figures.Tools[0].Ratios) << '\n';
    }
}

// Runs the text queries in a copy of this program held to core 0.
std::map<char, TOneCore> RunOneCoreCopy(const QString &tree, int rounds, const std::string &textQueries)
{
    const std::string report = ScratchFile("one_core");
    char program[4096] = {};
    if (readlink("/proc/self/exe", program, sizeof program - 1) < 0) {
        std::perror("/proc/self/exe");
        std::exit(1);
    }
    setenv(OneCoreVariable, report.c_str(), 1);
    const int status = RunProgram(
        {"taskset", "-c", "0", program, tree.toStdString(), std::to_string(rounds), textQueries}, "", "");
    unsetenv(OneCoreVariable);
    std::map<char, TOneCore> figures;
    std::ifstream in(report);
    char id = 0;
    TOneCore one;
    while (in >> id >> one.Seconds >> one.GrepSeconds >> one.Ratio)
        figures[id] = one;
    std::remove(report.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "the one-core run failed (status %d)\n", status);
    return figures;
}

// Waits a little for the window system to show the main window.
bool MainWindowExposed()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed())
                return true;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

// One table, its columns as wide as their widest cell.
void PrintTable(const std::vector<std::vector<std::string>> &rows)
{
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto &row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const auto &row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i ? "  " : "") + std::string(widths[i] - row[i].size(), ' ') + row[i];
        std::printf("  %s\n", line.c_str());
    }
}

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ToolCommand(const TTool &tool)
{
    std::string command;
    for (const std::string &word : tool.Argv)
        command += (command.empty() ? "" : " ") +
                   (word.find_first_of("*()!") != std::string::npos ? "'" + word + "'" : word);
    return command;
}

void PrintLegend(const std::vector<const TQuery *> &queries)
{
    for (const TQuery *query : queries) {
        std::printf("  q%c %s\n", query->Id, query->Description);
        for (const TTool &tool : query->Tools)
            std::printf("       %s\n", ToolCommand(tool).c_str());
    }
}

// The columns every query shares: the window thread's CPU share, the longest
// pause, the peak memory and the rows against each tool's lines.
std::vector<std::string> WindowColumns(const TQueryFigures &figures)
{
    std::vector<std::string> cells = {Fixed(100 * Median(figures.WindowCpuShares), 0),
                                      Fixed(figures.LongestPauseMs, 1), Fixed(figures.PeakKiB / 1024.0, 0),
                                      std::to_string(figures.Rows)};
    for (const TToolFigures &tool : figures.Tools)
        cells.push_back(std::to_string(tool.Lines));
    return cells;
}

void PrintTextTable(const std::vector<const TQuery *> &queries, const std::map<char, TQueryFigures> &all,
                    const std::map<char, TOneCore> &oneCore, int rounds)
{
    std::printf("\ntext queries, median of %d rounds (s), ratios Gantrove/tool paired per round\n", rounds);
    PrintLegend(queries);
    std::printf("  1-core: the whole benchmark and grep under taskset -c 0\n");
    std::vector<std::vector<std::string>> rows = {
        {"", "Gantrove", "grep", "Gantrove/grep", "rg", "Gantrove/rg", "1-core Gantrove", "1-core grep",
         "1-core Gantrove/grep", "window CPU %", "pause ms", "peak MB", "rows", "grep lines", "rg lines"}};
    for (const TQuery *query : queries) {
        const TQueryFigures &figures = all.at(query->Id);
        const auto one = oneCore.find(query->Id);
        const bool hasOne = one != oneCore.end();
        std::vector<std::string> row = {std::string("q") + query->Id,
                                        Fixed(Median(figures.Seconds), 3),
                                        Fixed(Median(figures.Tools[0].Seconds), 3),
                                        Fixed(Median(figures.Tools[0].Ratios), 2),
                                        Fixed(Median(figures.Tools[1].Seconds), 3),
                                        Fixed(Median(figures.Tools[1].Ratios), 2),
                                        hasOne ? Fixed(one->second.Seconds, 3) : "-",
                                        hasOne ? Fixed(one->second.GrepSeconds, 3) : "-",
                                        hasOne ? Fixed(one->second.Ratio, 2) : "-"};
        const std::vector<std::string> window = WindowColumns(figures);
        row.insert(row.end(), window.begin(), window.end());
        rows.push_back(row);
    }
    PrintTable(rows);
}

void PrintNamesTable(const std::vector<const TQuery *> &queries, const std::map<char, TQueryFigures> &all,
                     int rounds)
{
    std::printf("\nnames queries, median of %d rounds (s), ratios Gantrove/tool paired per round\n", rounds);
    PrintLegend(queries);
    std::vector<std::vector<std::string>> rows = {
        {"", "Gantrove", "find", "Gantrove/find", "window CPU %", "pause ms", "peak MB", "rows", "find lines"}};
    for (const TQuery *query : queries) {
        const TQueryFigures &figures = all.at(query->Id);
        std::vector<std::string> row = {std::string("q") + query->Id, Fixed(Median(figures.Seconds), 3),
                                        Fixed(Median(figures.Tools[0].Seconds), 3),
                                        Fixed(Median(figures.Tools[0].Ratios), 2)};
        const std::vector<std::string> window = WindowColumns(figures);
        row.insert(row.end(), window.begin(), window.end());
        rows.push_back(row);
    }
    PrintTable(rows);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TREE [ROUNDS [QUERIES]]\n", argv[0]);
        return 2;
    }
    const QString tree = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string chosen = argc > 3 ? argv[3] : "1234";
    const char *oneCoreReport = getenv(OneCoreVariable);

    std::vector<TQuery> queries;
    std::string textQueries;
    for (const TQuery &query : Queries())
        if (chosen.find(query.Id) != std::string::npos && (!oneCoreReport || query.IsText())) {
            queries.push_back(query);
            if (query.IsText())
                textQueries += query.Id;
        }
    // First, while this copy has no window yet.
    std::map<char, TOneCore> oneCore;
    if (!oneCoreReport && !textQueries.empty())
        oneCore = RunOneCoreCopy(tree, rounds, textQueries);

    QTemporaryDir settings;
    PrepareMainWindow(settings.path());
    QApplication app(argc, argv);
    ShowMainWindow(app);
    const bool exposed = MainWindowExposed();

    if (oneCoreReport) {
        MeasureOnOneCore(tree, queries, rounds, oneCoreReport);
    } else {
        std::printf("cores %ld, platform %s, main window %s\n", sysconf(_SC_NPROCESSORS_ONLN),
                    qPrintable(QGuiApplication::platformName()), exposed ? "shown" : "not exposed");
        std::fflush(stdout);
        std::map<char, TQueryFigures> figures;
        std::vector<const TQuery *> text, names;
        for (const TQuery &query : queries) {
            figures[query.Id] = Measure(tree, query, rounds);
            (query.IsText() ? text : names).push_back(&query);
        }
        if (!text.empty())
            PrintTextTable(text, figures, oneCore, rounds);
        if (!names.empty())
            PrintNamesTable(names, figures, rounds);
        std::printf("window CPU %%: the window thread's CPU time over the search's wall time; pause: the "
                    "longest gap between its 1 ms timer's ticks\n");
    }
    Form1->actionClear->Execute();
    std::fflush(stdout);
    settings.remove();
    _exit(0);
}
