// The results grid at scale, as the search fills it: a worker thread posts
// each row through eight synchronous calls (the row count, six cells, the
// row's record) into a shown window whose event loop serves them and paints.
// Then, on the UI thread, Ctrl+A with every selected row's record read back,
// and clearing as the main window does (each row's record, then row count 0).
// Prints the times, the viewport's paint events and the time per row. Last,
// what a label's text change costs the UI thread, as a search's progress
// label changes (the event loop runs between changes).
//
//   bench_grid_sync [rows ...]     (default: 10000 55000 1000000)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "components/tbwstringgrid_class.h"
#include "platform/fmx/stdctrls.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/qt/gridview.h"
#include "platform/rtl/threads.h"
#include "bench/support/results_window.h"

namespace {

class PaintCounter : public QObject {
public:
    long Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// The results window, with its viewport's paint events counted.
struct CountedResultsWindow : ResultsWindow {
    PaintCounter paints;

    CountedResultsWindow()
    {
        dynamic_cast<GridView &>(*grid->Presentation()).viewport()->installEventFilter(&paints);
    }
};

// Posts the rows as the search does, one synchronous call at a time.
class Poster : public TThread {
public:
    Poster(TbwStringGrid &grid, int rows, QEventLoop &loop)
        : TThread(true), FGrid(grid), FRows(rows), FLoop(loop), FRecords(size_t(rows))
    {
    }

protected:
    void Execute() override
    {
        const String size = "12";
        const String time = "03/05/2024 14:07:09";
        for (int i = 0; i < FRows; ++i) {
            const String name = QString("report_%1.txt").arg(i);
            const String path = "/home/user/projects/archive/2024/" + name;
            int row = 0;
            Synchronize([&] { row = FGrid.GetRowCount(); });
            Synchronize([&] { FGrid.SetCell(0, row, name); });
            Synchronize([&] { FGrid.SetCell(1, row, size); });
            Synchronize([&] { FGrid.SetCell(4, row, time); });
            Synchronize([&] { FGrid.SetCell(3, row, time); });
            Synchronize([&] { FGrid.SetCell(2, row, time); });
            Synchronize([&] { FGrid.SetCell(5, row, path); });
            Synchronize([&] { FGrid.SetRowData(row, &FRecords[size_t(row)]); });
        }
        Synchronize([this] { FLoop.quit(); });
    }

private:
    TbwStringGrid &FGrid;
    const int FRows;
    QEventLoop &FLoop; // not the application's: quitting that would close the window
    std::vector<int> FRecords;
};

double Seconds(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// Lets the event loop paint what is pending.
long PaintsOfPending(CountedResultsWindow &window)
{
    const long before = window.paints.Paints;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.paints.Paints - before;
}

void Run(int rows)
{
    CountedResultsWindow window;
    PaintsOfPending(window);
    window.paints.Paints = 0;

    QEventLoop loop;
    Poster poster(*window.grid, rows, loop);
    QElapsedTimer clock;
    clock.start();
    poster.Start();
    loop.exec();
    poster.WaitFor();
    const double posting = Seconds(clock);
    const long postingPaints = window.paints.Paints;
    std::printf("%9d rows posted   %8.3f s  %7.3f us/row  %6ld paint events  (%d rows in the grid)\n", rows, posting,
                posting * 1e6 / rows, postingPaints, window.grid->GetRowCount());

    TbwStringGrid &grid = *window.grid;
    clock.restart();
    Word key = 65;
    WideChar keyChar = 0;
    grid.KeyDown(key, keyChar, TShiftState{ssCtrl});

    const TKxIntList &selected = *grid.GetSelectedRows();
    long records = 0;
    for (int i = 0; i < selected.Count(); ++i)
        records += grid.GetRowData(selected.GetValue(i)) != nullptr;
    const double selecting = Seconds(clock);
    const long selectPaints = PaintsOfPending(window);
    std::printf("%9d rows Ctrl+A    %8.3f s  %7.3f us/row  %6ld paint events  (%ld records read)\n", rows, selecting,
                selecting * 1e6 / rows, selectPaints, records);

    clock.restart();
    records = 0;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        records += grid.GetRowData(row) != nullptr;
    grid.SetRowCount(0);
    const double clearing = Seconds(clock);
    const long clearPaints = PaintsOfPending(window);
    std::printf("%9d rows cleared   %8.3f s  %7.3f us/row  %6ld paint events  (%ld records read)\n", rows, clearing,
                clearing * 1e6 / rows, clearPaints, records);
}
void LabelChanges()
{
    std::unique_ptr<TForm> form{TForm::CreateNew(nullptr)};
    auto *label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetWidth(600);
    form->Show();
    QApplication::processEvents();
    std::vector<String> texts;
    for (int i = 0; i < 1000; ++i)
        texts.push_back(QString("/home/user/projects/archive/2024/folder_%1").arg(i));
    const int changes = 2'000'000;
    QElapsedTimer clock;
    qint64 inLabel = 0;
    for (int i = 0; i < changes; i += 100) {
        clock.restart();
        for (int j = i; j < i + 100; ++j)
            label->SetText(texts[size_t(j) % texts.size()]);
        inLabel += clock.nsecsElapsed();
        QApplication::processEvents();
    }
    std::printf("%9d label text changes  %7.3f us per change in SetText\n", changes, double(inLabel) / 1e3 / changes);
}
} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10'000, 55'000, 1'000'000};
    for (int rows : counts)
        Run(rows);
    LabelChanges();
    return 0;
}
