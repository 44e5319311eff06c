// The memory block's ShowInGrids of its largest block (34,001 bytes, pairs
// swapped) into the hex grid (2,127 x 17) and the character grid (2,127 x 16):
// both hidden, filled cell by cell, shown and painted. The same rendering into
// two QTableWidgets with one item per cell, for comparison. Time per fill,
// added memory (RSS growth of the first fill) as a counter, and the ratio of
// the two at the end.
#include "memblock/mem_block.h"
#include "ui/grid/string_grid.h"

#include <QApplication>
#include <QTableWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using zembrit::ui::TStringGrid;

constexpr int kLength = 34001;

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// The largest block as the window holds it after a Read: pairs swapped.
zembrit::TMemBlock& Block() {
    static const auto block = [] {
        auto b = zembrit::TMemBlock::Create();
        b->SwapBytes = true;
        b->Length = kLength;
        for (int i = 0; i < kLength; ++i) {
            b->Data[static_cast<size_t>(i)] =
                static_cast<unsigned char>(i * 7 + (i >> 8) * 13 + 0x5A);
        }
        return b;
    }();
    return *block;
}

// --- the string grid ---

struct GridPair {
    QWidget window;
    TStringGrid* hex;
    TStringGrid* chars;

    GridPair() : hex(new TStringGrid(&window)), chars(new TStringGrid(&window)) {
        window.resize(640, 320);
        hex->setGeometry(0, 0, 425, 273);
        chars->setGeometry(424, 0, 193, 273);
        for (TStringGrid* grid : {hex, chars}) {
            grid->SetColCount(grid == hex ? 17 : 16);
            grid->SetRowCount(2);
            grid->SetFixedCols(grid == hex ? 1 : 0);
            grid->SetFixedRows(1);
            grid->SetDefaultColWidth(grid == hex ? 21 : 10);
            grid->SetDefaultRowHeight(16);
            grid->Hide();
        }
        window.show();
        QCoreApplication::processEvents();
    }

    void Fill() {
        Block().ShowInGrids(*hex, *chars);
        QCoreApplication::processEvents();
    }
};

// --- one QTableWidgetItem per cell ---

// A QTableWidget seen as the grid the memory block fills: each cell text a
// new item.
struct TableWidgetGrid {
    QTableWidget* table;
    int ColCount() const { return table->columnCount(); }
    int RowCount() const { return table->rowCount(); }
    void SetRowCount(int count) { table->setRowCount(count); }
    void SetColWidth(int col, int width) { table->setColumnWidth(col, width); }
    void SetCell(int col, int row, std::string_view text) {
        table->setItem(row, col,
                       new QTableWidgetItem(
                           QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
    }
    void Hide() { table->hide(); }
    void Show() { table->show(); }
};
static_assert(zembrit::StringGrid<TableWidgetGrid>);

struct WidgetPair {
    QWidget window;
    QTableWidget* hex;
    QTableWidget* chars;

    WidgetPair() : hex(new QTableWidget(2, 17, &window)), chars(new QTableWidget(2, 16, &window)) {
        window.resize(640, 320);
        hex->setGeometry(0, 0, 425, 273);
        chars->setGeometry(424, 0, 193, 273);
        hex->hide();
        chars->hide();
        window.show();
        QCoreApplication::processEvents();
    }

    void Fill() {
        TableWidgetGrid hexGrid{hex};
        TableWidgetGrid charGrid{chars};
        Block().ShowInGrids(hexGrid, charGrid);
        QCoreApplication::processEvents();
    }
};

// RSS growth of the first fill of a freshly built pair (and of building it),
// measured once with the pairs kept alive so that neither reuses the other's
// freed memory.
std::map<std::string, double> g_addedMegabytes;
std::map<std::string, double> g_builtMegabytes;

template <typename Pair> std::unique_ptr<Pair> MeasureFirstFill(const char* name) {
    const double start = ResidentMegabytes();
    auto pair = std::make_unique<Pair>();
    const double built = ResidentMegabytes();
    pair->Fill();
    g_builtMegabytes[name] = built - start;
    g_addedMegabytes[name] = ResidentMegabytes() - built;
    return pair;
}

template <typename Pair> void FirstFill(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pair = std::make_unique<Pair>();
        state.ResumeTiming();
        pair->Fill();
        state.PauseTiming();
        pair.reset();
        state.ResumeTiming();
    }
    state.counters["added_MB"] = g_addedMegabytes[name];
}

template <typename Pair> void Refill(benchmark::State& state, const char* name) {
    Pair pair;
    pair.Fill();
    for (auto _ : state) {
        pair.Fill();
    }
    state.counters["added_MB"] = g_addedMegabytes[name];
}

void BM_StringGridFirstFill(benchmark::State& state) {
    FirstFill<GridPair>(state, "grid");
}
void BM_StringGridRefill(benchmark::State& state) {
    Refill<GridPair>(state, "grid");
}
void BM_TableWidgetFirstFill(benchmark::State& state) {
    FirstFill<WidgetPair>(state, "widget");
}
void BM_TableWidgetRefill(benchmark::State& state) {
    Refill<WidgetPair>(state, "widget");
}

BENCHMARK(BM_StringGridFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringGridRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetRefill)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Styles, fonts and the text cache are loaded before anything is measured.
        GridPair warmUp;
        WidgetPair warmUpWidgets;
        auto grids = MeasureFirstFill<GridPair>("grid");
        auto widgets = MeasureFirstFill<WidgetPair>("widget");
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ratio = [&reporter](const char* widget, const char* grid) {
        const auto w = reporter.times.find(widget);
        const auto g = reporter.times.find(grid);
        if (w != reporter.times.end() && g != reporter.times.end() && g->second > 0) {
            std::printf("%s / %s: %.1f\n", widget, grid, w->second / g->second);
        }
    };
    ratio("BM_TableWidgetFirstFill", "BM_StringGridFirstFill");
    ratio("BM_TableWidgetRefill", "BM_StringGridRefill");
    std::printf("memory added by the first fill: string grids %.2f MB, table widgets %.2f MB\n",
                g_addedMegabytes["grid"], g_addedMegabytes["widget"]);
    std::printf("memory of the empty window with the two controls: string grids %.2f MB, "
                "table widgets %.2f MB\n",
                g_builtMegabytes["grid"], g_builtMegabytes["widget"]);
    return 0;
}
