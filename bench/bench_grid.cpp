// What the results grid costs as the search fills it: appending rows one
// at a time (SetCell on column 0 grows the grid, five more cells follow, then
// the row's data), and SetRowData alone on a grid that already holds its rows.
// The row data lives in the list core, which walks to an index from the
// nearest known node (its position cache, either end, or its last walk's end).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "components/tbwstringgrid_class.h"
#include "platform/fmx/forms.h"
#include "bench/support/gui_main.h"
#include "bench/support/results_window.h"

namespace {

// One row as the search posts it: column 0 first, which creates the row,
// then columns 1, 4, 3, 2 and 5, then the row's result record.
void PostRow(TbwStringGrid &grid, int &record, bool withData)
{
    const int row = grid.GetRowCount();
    grid.SetCell(0, row, "report_final.txt");
    grid.SetCell(1, row, "12");
    grid.SetCell(4, row, "03/05/2024 14:07:09");
    grid.SetCell(3, row, "03/05/2024 14:07:09");
    grid.SetCell(2, row, "03/05/2024 14:07:09");
    grid.SetCell(5, row, "/home/user/projects/archive/2024/report_final.txt");
    if (withData)
        grid.SetRowData(row, &record);
}

void Fill(benchmark::State &state, bool withData)
{
    const int rows = int(state.range(0));
    int record = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<ResultsWindow>();
        state.ResumeTiming();
        for (int i = 0; i < rows; ++i)
            PostRow(*window->grid, record, withData);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["us/row"] = benchmark::Counter(double(state.iterations()) * rows,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                  benchmark::Counter::kIs1000);
}

void AppendRowsWithData(benchmark::State &state)
{
    Fill(state, true);
}
BENCHMARK(AppendRowsWithData)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void AppendRowsCellsOnly(benchmark::State &state)
{
    Fill(state, false);
}
BENCHMARK(AppendRowsCellsOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// SetRowData on the first, middle and last row of a grid that has its rows.
void SetRowData(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const int row = int(state.range(1) * (rows - 1) / 2);
    ResultsWindow window;
    window.grid->SetRowCount(rows);
    int record = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(window.grid->SetRowData(row, &record));
}
BENCHMARK(SetRowData)->ArgsProduct({{10'000, 100'000}, {0, 1, 2}})->ArgNames({"rows", "at/2"});
} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
