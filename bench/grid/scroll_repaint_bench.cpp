// Paging through the hex grid filled with the largest block: each iteration
// scrolls the grid down by one page (back to the top at the end) and repaints
// it at once, offscreen, the string grid against the item-per-cell table.
#include "bench/grid/grid_pairs.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace zembrit::bench {
namespace {

template <typename Pair> void ScrollRepaint(benchmark::State& state) {
    Pair pair;
    pair.Fill();
    QAbstractItemView* view = pair.hex;
    QScrollBar* bar = view->verticalScrollBar();
    if (bar->maximum() < 10 * bar->pageStep()) {
        state.SkipWithError("the grid does not scroll");
        return;
    }
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        view->repaint();
    }
    state.counters["page_rows"] = bar->pageStep();
}

void BM_StringGridScrollRepaint(benchmark::State& state) {
    ScrollRepaint<GridPair>(state);
}
void BM_TableWidgetScrollRepaint(benchmark::State& state) {
    ScrollRepaint<WidgetPair>(state);
}

BENCHMARK(BM_StringGridScrollRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableWidgetScrollRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zembrit::bench
