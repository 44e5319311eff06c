// Fills the hex grid (2,127 x 17) and the character grid (2,127 x 16) the way
// the memory block renders its largest block (34,001 bytes, pairs swapped):
// both hidden, filled cell by cell, shown and painted. The same cells go into
// two QTableWidgets with one item per cell for comparison. Time per fill,
// added memory (RSS growth of the first fill) as a counter, and the ratio of
// the two at the end.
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
constexpr int kColumns = 16;
constexpr int kRows = kLength / kColumns + 2; // 2,127 grid rows

std::array<unsigned char, kLength> MakeBlock() {
    std::array<unsigned char, kLength> block{};
    for (int i = 0; i < kLength; ++i) {
        block[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + (i >> 8) * 13 + 0x5A);
    }
    return block;
}

const std::array<unsigned char, kLength>& Block() {
    static const auto block = MakeBlock();
    return block;
}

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

// Walks the cells like the memory block's rendering: put(grid, col, row, text)
// with grid 0 the hex grid and 1 the character grid.
template <typename Put> void RenderBlock(Put put) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto& block = Block();
    for (int r = 0; r < kRows - 1; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int d = r * kColumns + c;
            const int i = d ^ 1; // an even address: each pair swapped
            if (i >= kLength) {
                put(0, c + 1, r + 1, std::string_view("**"));
                put(1, c, r + 1, std::string_view("**"));
            } else {
                const unsigned char byte = block[static_cast<size_t>(i)];
                const char hex[2] = {kHex[byte >> 4], kHex[byte & 15]};
                const char ch = static_cast<char>(byte);
                put(0, c + 1, r + 1, std::string_view(hex, 2));
                put(1, c, r + 1, std::string_view(&ch, 1));
            }
            if (r == 0) {
                const char header[2] = {'+', kHex[i & 15]};
                put(0, c + 1, 0, std::string_view(header, 2));
                put(1, c, 0, std::string_view(header + 1, 1));
            }
        }
        char label[16];
        std::snprintf(label, sizeof label, "%06X", r * kColumns);
        put(0, 0, r + 1, std::string_view(label, 6));
    }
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
        hex->Hide();
        chars->Hide();
        hex->SetColWidth(0, 48);
        hex->SetRowCount(kRows);
        chars->SetRowCount(kRows);
        TStringGrid* grids[2] = {hex, chars};
        RenderBlock([&grids](int grid, int col, int row, std::string_view text) {
            grids[grid]->SetCell(col, row, text);
        });
        hex->Show();
        chars->Show();
        QCoreApplication::processEvents();
    }
};

// --- one QTableWidgetItem per cell ---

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
        hex->hide();
        chars->hide();
        hex->setColumnWidth(0, 48);
        hex->setRowCount(kRows);
        chars->setRowCount(kRows);
        QTableWidget* tables[2] = {hex, chars};
        RenderBlock([&tables](int table, int col, int row, std::string_view text) {
            tables[table]->setItem(row, col,
                                   new QTableWidgetItem(QString::fromLatin1(
                                       text.data(), static_cast<qsizetype>(text.size()))));
        });
        hex->show();
        chars->show();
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
