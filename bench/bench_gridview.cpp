// Painting cost of the virtual grid on a results-sized page: a full repaint
// scrolled to the middle, which must not grow with the row count, and the
// repaint of one changed cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <array>
#include <cstdlib>

#include "platform/fmx/qt/gridview.h"
#include "bench/support/gui_main.h"

namespace {
constexpr int ColumnCount = 6;
constexpr int SampleRows = 997;

// Six columns of results-like texts, every seventh row with the selection
// background, painted as the results grid paints them.
class ResultsSource final : public GridViewSource {
public:
    explicit ResultsSource(int rows) : FRows(rows)
    {
        for (int row = 0; row < SampleRows; ++row) {
            const QString name = QString("report_%1_final.txt").arg(row * 7919);
            FTexts.append({name, QString::number(row * 37 % 90000), "2024-03-18 10:42:17", "2024-05-01 08:00:00",
                           "2024-04-30 23:59:59", "/home/user/projects/archive/2024/" + name});
        }
    }

    int Painted = 0;

    int RowCount() const override { return FRows; }
    int ColumnCount() const override { return ::ColumnCount; }
    qreal ColumnWidth(int column) const override { return Widths[column]; }
    QString ColumnHeader(int column) const override { return Headers[column]; }
    qreal RowHeight() const override { return 20; }
    void PaintCell(QPainter &painter, const QRectF &cellRect, int column, int row, bool) override
    {
        ++Painted;
        if (row % 7 == 0)
            painter.fillRect(cellRect.adjusted(-2, -2, 2, 2), QColor(0x87, 0xCE, 0xFA));
        painter.setPen(Qt::black);
        painter.drawText(cellRect, Qt::AlignLeft | Qt::AlignVCenter, FTexts[row % SampleRows][column]);
    }
    bool SelectCell(int, int) override { return true; }
    void Click(QMouseEvent *) override {}
    void DblClick(QMouseEvent *) override {}
    void ContextMenu(QMouseEvent *) override {}
    bool KeyDown(QKeyEvent *) override { return false; }
    bool KeyUp(QKeyEvent *) override { return false; }
    void ColumnResized(int, qreal) override {}

private:
    static constexpr qreal Widths[::ColumnCount] = {120, 100, 140, 140, 140, 600};
    inline static const QString Headers[::ColumnCount] = {"File",        "File size (KB)",    "Creation time",
                                                          "Last access", "Last modification", "Path file"};
    const int FRows;
    QList<std::array<QString, ::ColumnCount>> FTexts;
};

// A shown 1000 x 600 grid scrolled to its middle row.
struct ShownGrid {
    ResultsSource source;
    GridView view{source};

    explicit ShownGrid(int rows) : source(rows)
    {
        view.resize(1000, 600);
        view.show();
        QApplication::processEvents();
        view.LayoutChanged();
        view.verticalScrollBar()->setValue(rows / 2);
        QApplication::processEvents();
        source.Painted = 0;
    }
};

void RepaintPage(benchmark::State &state)
{
    ShownGrid grid(int(state.range(0)));
    for (auto _ : state)
        grid.view.viewport()->repaint();
    state.counters["cells"] = benchmark::Counter(grid.source.Painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RepaintPage)->Arg(1000)->Arg(1'000'000)->Arg(100'000'000)->Unit(benchmark::kMicrosecond);

// The request and its delivered repaint through the event loop.
void UpdateCell(benchmark::State &state)
{
    const int rows = int(state.range(0));
    ShownGrid grid(rows);
    for (auto _ : state) {
        grid.view.UpdateCell(1, rows / 2 + 3);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    state.counters["cells"] = benchmark::Counter(grid.source.Painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(UpdateCell)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
