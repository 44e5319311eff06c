// The memory block's ShowInGrids of its largest block (34,001 bytes, pairs
// swapped) into the hex grid (2,127 x 17) and the character grid (2,127 x 16),
// both hidden, filled cell by cell and shown: once into the program's string
// grids, once into two QTableWidgets with one item per cell. Per fill: CPU
// and wall time, heap allocations, and the memory the first fill added; with
// "Painted", the time until the shown grids have been painted as well. The
// ratios of the item-per-cell tables to the string grids are printed at the
// end, together with those of the scroll benchmark (scroll_repaint_bench.cpp).
#include "bench/grid/allocation_count.h"
#include "bench/grid/grid_pairs.h"
#include "bench/grid/ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace zembrit::bench {
namespace {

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

template <typename Pair> void ShowInGrids(Pair& pair) {
    if constexpr (std::is_same_v<Pair, GridPair>) {
        LargestBlock().ShowInGrids(*pair.hex, *pair.chars);
    } else {
        TableWidgetGrid hex{pair.hex};
        TableWidgetGrid chars{pair.chars};
        LargestBlock().ShowInGrids(hex, chars);
    }
}

// Measured once before the benchmarks, with the pairs kept alive so that
// neither reuses the other's freed memory: the RSS growth of building a pair
// and of its first fill, and the allocations of that fill.
struct FirstFillFacts {
    double builtMegabytes = 0;
    double addedMegabytes = 0;
    std::size_t allocations = 0;
};
std::map<std::string, FirstFillFacts> g_facts;

template <typename Pair> std::unique_ptr<Pair> MeasureFirstFill(const char* name) {
    FirstFillFacts& facts = g_facts[name];
    const double start = ResidentMegabytes();
    auto pair = std::make_unique<Pair>();
    const double built = ResidentMegabytes();
    {
        AllocationCounter counter;
        ShowInGrids(*pair);
        facts.allocations = counter.Count();
    }
    QCoreApplication::processEvents();
    facts.builtMegabytes = built - start;
    facts.addedMegabytes = ResidentMegabytes() - built;
    return pair;
}

void Counters(benchmark::State& state, const char* name) {
    state.counters["allocs"] = static_cast<double>(g_facts[name].allocations);
    state.counters["added_MB"] = g_facts[name].addedMegabytes;
}

// ShowInGrids alone; painting follows outside the timing.
template <typename Pair> void FirstFill(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pair = std::make_unique<Pair>();
        state.ResumeTiming();
        ShowInGrids(*pair);
        state.PauseTiming();
        QCoreApplication::processEvents();
        pair.reset();
        state.ResumeTiming();
    }
    Counters(state, name);
}

// ShowInGrids and the paint of both grids.
template <typename Pair> void FirstFillPainted(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pair = std::make_unique<Pair>();
        state.ResumeTiming();
        pair->Fill();
        state.PauseTiming();
        pair.reset();
        state.ResumeTiming();
    }
    Counters(state, name);
}

template <typename Pair> void Refill(benchmark::State& state, const char* name) {
    Pair pair;
    pair.Fill();
    for (auto _ : state) {
        ShowInGrids(pair);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Counters(state, name);
}

void BM_StringGridFirstFill(benchmark::State& state) {
    FirstFill<GridPair>(state, "grid");
}
void BM_TableWidgetFirstFill(benchmark::State& state) {
    FirstFill<WidgetPair>(state, "widget");
}
void BM_StringGridFirstFillPainted(benchmark::State& state) {
    FirstFillPainted<GridPair>(state, "grid");
}
void BM_TableWidgetFirstFillPainted(benchmark::State& state) {
    FirstFillPainted<WidgetPair>(state, "widget");
}
void BM_StringGridRefill(benchmark::State& state) {
    Refill<GridPair>(state, "grid");
}
void BM_TableWidgetRefill(benchmark::State& state) {
    Refill<WidgetPair>(state, "widget");
}

BENCHMARK(BM_StringGridFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringGridFirstFillPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetFirstFillPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringGridRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetRefill)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zembrit::bench

int main(int argc, char** argv) {
    using namespace zembrit::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Styles, fonts and caches are loaded before anything is measured.
        GridPair warmUp;
        WidgetPair warmUpWidgets;
        warmUp.Fill();
        warmUpWidgets.Fill();
    }
    {
        auto grids = MeasureFirstFill<GridPair>("grid");
        auto widgets = MeasureFirstFill<WidgetPair>("widget");
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nitem-per-cell table / string grid (CPU time, wall time):\n");
    for (const char* figure : {"FirstFill", "FirstFillPainted", "Refill", "ScrollRepaint"}) {
        reporter.PrintRatio(std::string("BM_TableWidget") + figure,
                            std::string("BM_StringGrid") + figure);
    }
    std::printf("heap allocations of the first ShowInGrids (%d cells): string grids %zu, "
                "table widgets %zu\n",
                2127 * 33, g_facts["grid"].allocations, g_facts["widget"].allocations);
    std::printf("memory added by the first fill: string grids %.2f MB, table widgets %.2f MB\n",
                g_facts["grid"].addedMegabytes, g_facts["widget"].addedMegabytes);
    std::printf("memory of the empty window with the two controls: string grids %.2f MB, "
                "table widgets %.2f MB\n",
                g_facts["grid"].builtMegabytes, g_facts["widget"].builtMegabytes);
    return 0;
}
