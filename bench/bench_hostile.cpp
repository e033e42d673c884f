// The real main window on hostile input. First the peak resident memory
// (VmHWM, reset before each search) while it searches a 2 GiB sparse file
// without a line break and a file of one 100 MiB line for a text at their
// end. Then, on a tree of 100,000 small files, the latency of Stop and Clear
// clicked while the search runs: from the click to the thread's end, and from
// the click to the next UI event handled (a zero timer started with it).
//
//   bench_hostile [ROUNDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "app/tmythread_class.h"
#include "platform/fmx/forms.h"
#include "bench/support/main_window.h"

namespace {
constexpr qint64 MiB = qint64(1) << 20;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

long StatusKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

void Fail(const char *what)
{
    std::fprintf(stderr, "bench_hostile: %s\n", what);
    std::exit(1);
}

// Serves the event loop (and with it the thread's calls) until done holds.
void RunUntil(const std::function<bool()> &done, double seconds = 600)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.nsecsElapsed() > qint64(seconds * 1e9))
            Fail("time-out");
        QApplication::processEvents();
    }
}

bool Ended() { return Form1->SearchThread && Form1->SearchThread->Finished(); }

void SetRequest(const QString &paths, const QString &masks, const QString &text)
{
    Form1->pPaths->SetText(paths);
    Form1->pIncludeFiles->SetText(masks);
    Form1->pExcludeFiles->SetText(QString());
    Form1->pToSearch->SetText(text);
    Form1->chkIncludeSubFolders->SetIsChecked(true);
    Form1->chkCaseSensitiveSearch->SetIsChecked(false);
    Form1->pNumberOfLinesToShow->SetValue(1);
}

// A press and release of the left button on the control's widget.
void Click(TControl &control)
{
    QWidget *widget = control.Presentation();
    const QPointF at = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

void SparseFile(const QString &path, const QByteArray &head, qint64 size, const QByteArray &tail)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, head.constData(), size_t(head.size())) != head.size()
        || ::pwrite(fd, tail.constData(), size_t(tail.size()), size - tail.size()) != tail.size())
        Fail("cannot write a sparse file");
    ::close(fd);
}

void MeasureMemory(const QString &folder, const char *name, qint64 size, const QByteArray &head)
{
    SparseFile(folder + "/" + name, head, size, "needle at the end");
    Form1->actionClear->Execute();
    SetRequest(folder, name, "NEEDLE");
    QApplication::processEvents();
    const long before = StatusKiB("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    QElapsedTimer clock;
    clock.start();
    Form1->actionSearch->Execute();
    RunUntil(Ended);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const long peak = StatusKiB("VmHWM:");
    const auto *hit = static_cast<TFileHit *>(Form1->pStringGrid->GetRowData(0));
    std::printf("%-9s %5lld MiB: peak resident %6.1f MB (before the search %6.1f MB), %6.2f s, line #%d, kept %d chars\n",
                name, size / MiB, peak / 1024.0, before / 1024.0, seconds,
                hit && hit->Lines->Count() ? hit->Lines->GetNumber(0) : -1,
                hit && hit->Lines->Count() ? int(hit->Lines->GetText(0).size()) : -1);
    std::fflush(stdout);
    ::unlink((folder + "/" + name).toLocal8Bit().constData());
}

QString MakeTree(const QTemporaryDir &dir)
{
    const QByteArray root = dir.path().toLocal8Bit() + "/tree";
    if (::mkdir(root.constData(), 0700) != 0)
        Fail("cannot make the tree");
    for (int folder = 0; folder < 100; ++folder) {
        const QByteArray sub = root + "/d" + QByteArray::number(folder);
        ::mkdir(sub.constData(), 0700);
        for (int file = 0; file < 1000; ++file) {
            const int fd = ::open((sub + "/f" + QByteArray::number(file) + ".txt").constData(),
                                  O_CREAT | O_WRONLY, 0600);
            if (fd < 0 || ::write(fd, "a line\n", 7) != 7)
                Fail("cannot write the tree");
            ::close(fd);
        }
    }
    return QString::fromLocal8Bit(root);
}

struct TLatency {
    double ToEnd = 0;       // click to the thread's end (or to the click's return, when it ends it)
    double ToNextEvent = 0; // click to the next UI event handled
};

// Starts a search of every file of tree and serves it for runMs.
void SearchFor(const QString &tree, int runMs)
{
    Form1->actionClear->Execute();
    SetRequest(tree, "*", "");
    Form1->actionSearch->Execute();
    QElapsedTimer running;
    running.start();
    RunUntil([&] { return running.elapsed() >= runMs; });
    if (Ended())
        Fail("the search ended before the click");
}

// The latencies of one click; a zero timer armed with it fires at the first
// turn of the event loop after the click has been handled.
TLatency Measure(const std::function<void()> &click)
{
    TLatency latency;
    bool handled = false;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [&] {
        latency.ToNextEvent = Ms(clock.nsecsElapsed());
        handled = true;
    });
    click();
    RunUntil([] { return !Form1->SearchThread || Form1->SearchThread->Finished(); });
    latency.ToEnd = Ms(clock.nsecsElapsed());
    RunUntil([&] { return handled; });
    return latency;
}

void Report(const char *what, const std::vector<TLatency> &runs)
{
    std::vector<double> end, next;
    for (const TLatency &run : runs) {
        end.push_back(run.ToEnd);
        next.push_back(run.ToNextEvent);
    }
    std::printf("%-40s to the thread's end median %7.2f ms, max %7.2f ms; "
                "to the next UI event median %7.2f ms, max %7.2f ms\n",
                what, Median(end), *std::max_element(end.begin(), end.end()), Median(next),
                *std::max_element(next.begin(), next.end()));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir settings;
    PrepareMainWindow(settings.path());
    QApplication app(argc, argv);
    ShowMainWindow(app);

    QTemporaryDir dir;
    const QByteArray start(8192, 'x');
    MeasureMemory(dir.path(), "huge.txt", 2048 * MiB, "first\n" + start);
    MeasureMemory(dir.path(), "line.txt", 100 * MiB, start);

    const QString tree = MakeTree(dir);
    // Short enough that the search still runs when the button is clicked.
    const int runMs = 50;
    std::vector<TLatency> stops, clearsOfRows, clears;
    for (int round = 0; round < rounds; ++round) {
        SearchFor(tree, runMs);
        stops.push_back(Measure([] { Click(*Form1->pBtnStop); }));
        if (round == 0)
            std::printf("a stop after %d ms left %d rows\n", runMs, Form1->pStringGrid->GetRowCount());
        clearsOfRows.push_back(Measure([] { Click(*Form1->pBtnClear); }));
        // Clear reaches a running search through its action (its button is
        // off while searching); a new search runs the same clear first.
        SearchFor(tree, runMs);
        clears.push_back(Measure([] { Form1->actionClear->Execute(); }));
    }
    Report("Stop while searching 100,000 files", stops);
    Report("Clear of the stopped search's rows", clearsOfRows);
    Report("Clear while searching", clears);
    _exit(0);
}
