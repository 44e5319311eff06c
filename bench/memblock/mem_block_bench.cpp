// Speed and allocations of rendering a full block into the window's grids
// (17 and 16 columns) and of its text.
#include "memblock/mem_block.h"
#include "window/text_grid.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Every allocation of the program is counted, so a benchmark can report how
// many one iteration makes.
std::atomic<std::size_t> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using zembrit::TextGrid;
using zembrit::TMemBlock;

std::unique_ptr<TMemBlock> FullBlock(std::uint16_t address) {
    auto block = TMemBlock::Create();
    block->SwapBytes = true;
    block->Address = address;
    block->Length = TMemBlock::DataSize;
    for (std::size_t i = 0; i < block->Data.size(); ++i) {
        block->Data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    return block;
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// Renders into grids that already hold a rendering of the same size, as a
// second Read of the same length does.
void BM_ShowInGridsAgain(benchmark::State& state) {
    auto block = FullBlock(static_cast<std::uint16_t>(state.range(0)));
    TextGrid hex(17, 2);
    TextGrid chars(16, 2);
    block->ShowInGrids(hex, chars);
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        block->ShowInGrids(hex, chars);
        benchmark::DoNotOptimize(hex.Cell(1, 1).data());
    }
    ReportAllocations(state, before);
    state.counters["cells/iter"] =
        static_cast<double>(block->Rows * (2 * block->Columns + 1) + 2 * block->Columns);
}
BENCHMARK(BM_ShowInGridsAgain)->Arg(0x0400)->Arg(0x0401)->Unit(benchmark::kMicrosecond);

// Renders into fresh grids of 2 rows, as the first Read does; the grids grow.
void BM_ShowInGridsFresh(benchmark::State& state) {
    auto block = FullBlock(0x0400);
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        TextGrid hex(17, 2);
        TextGrid chars(16, 2);
        block->ShowInGrids(hex, chars);
        benchmark::DoNotOptimize(hex.Cell(1, 1).data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ShowInGridsFresh)->Unit(benchmark::kMicrosecond);

void BM_GetText(benchmark::State& state) {
    auto block = FullBlock(0x0401);
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        const std::string text = block->GetText();
        benchmark::DoNotOptimize(text.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_GetText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
