// Times, under Windows or Wine, the steps that a Read click of 34,001 bytes
// in the Win32 window is made of, each on its own: the fetch (the protocol's
// pauses replaced), the fill of both grids, the workbench's look at what was
// read, the text page's fill, and the painting of each grid. A plain program:
// each figure is the median of its runs, in milliseconds, by
// QueryPerformanceCounter.
//
// read_steps.exe [runs]   (default 15)
#include "bench/support/median_timing.h"
#include "bench/win32/bench_window.h"
#include "emulator/emulated_port.h"
#include "memblock/mem_block_grids.h"
#include "platform/machine.h"
#include "win32/Unit1.h"
#include "win32/message_loop.h"
#include "win32/window_controls.h"
#include "win32/workbench/workbench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zembrit;
using bench::Median;
using bench::Now;
using bench::PaintNow;

} // namespace

int main(int argc, char** argv) {
    const int runs = bench::RunsFrom(argc, argv);
    bench::BenchWindow shown;
    win32::TForm1& form = shown.form;
    form.ShowPage(2);
    win32::PumpWaitingMessages(form.Handle());
    PaintNow(form.Handle());
    win32::TWindowControls boxes(win32::TWindowControls::Boxes{
        form.EditPrintX, form.EditPrintY, form.EditPrintString, form.EditFill, form.EditReadAddress,
        form.EditReadLength, form.MemoAsc});

    const char* names[] = {"fetch",         "fill both grids", "workbench's look",
                           "text page",     "paint hex grid",  "paint character grid",
                           "paint the rest"};
    constexpr int kSteps = 7;
    std::vector<std::vector<double>> times(kSteps);
    for (int run = 0; run < runs; ++run) {
        win32::PumpWaitingMessages(form.Handle());
        PaintNow(form.Handle());
        std::vector<double> at{Now()};
        form.MemBlock->Fetch(0, 34001);
        at.push_back(Now());
        form.MemBlock->ShowInGrids(*form.StringGridHex, *form.StringGridASC);
        at.push_back(Now());
        form.Workbench->GridsFilled();
        at.push_back(Now());
        boxes.ShowBlockText(form.MemBlock->GetText());
        at.push_back(Now());
        UpdateWindow(form.StringGridHex->Handle());
        at.push_back(Now());
        UpdateWindow(form.StringGridASC->Handle());
        at.push_back(Now());
        PaintNow(form.Handle());
        at.push_back(Now());
        for (int i = 0; i < kSteps; ++i) {
            times[i].push_back(at[i + 1] - at[i]);
        }
    }
    for (int i = 0; i < kSteps; ++i) {
        std::printf("%-22s %.2f ms\n", names[i], Median(times[i]));
    }
    std::printf("(median of %d runs each)\n", runs);
    return 0;
}
