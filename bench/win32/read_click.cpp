// Times, under Windows or Wine, what a user of the Win32 window waits for: a
// Read click of 34,001 bytes with the Hex Edit page in front until both grids
// are painted (the protocol's pauses replaced), for the emulated unit's
// memory and for 34,001 printable bytes (the longest text page); the text
// page's text set at once into the text box, for comparison with the
// window's fill; one page of scrolling in the hex grid until painted; and
// Ctrl+End. A plain
// program (Google Benchmark is not built for Windows): each figure is the
// median of its runs, in milliseconds, by QueryPerformanceCounter.
//
// read_click.exe [runs]   (default 15)
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "win32/Unit1.h"
#include "win32/message_loop.h"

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

double Now() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

void PaintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs `prepare` (untimed), then times `step`, `runs` times.
double Time(int runs, const std::function<void()>& prepare, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = Now();
        step();
        times.push_back(Now() - start);
    }
    return Median(times);
}

void Key(HWND focus, UINT key) {
    SendMessageA(focus, WM_KEYDOWN, key, 1);
    SendMessageA(focus, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    auto unit = std::make_shared<emulator::RemoteUnit>();
    platform::Machine machine(
        std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase),
        [](std::uint32_t) {});
    win32::TForm1 form(machine);
    form.SetErrorReporter(
        [](HWND, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    ShowWindow(form.Handle(), SW_SHOW);
    SetWindowTextA(form.EditReadAddress, "0");
    SetWindowTextA(form.EditReadLength, "34001");
    form.ShowPage(2);
    win32::PumpWaitingMessages(form.Handle());
    PaintNow(form.Handle());

    const auto settle = [&] {
        win32::PumpWaitingMessages(form.Handle());
        PaintNow(form.Handle());
    };
    const double read = Time(runs, settle, [&] {
        form.ButtonReadReadClick();
        PaintNow(form.Handle());
    });
    const std::string text = form.MemBlock->GetText();
    const double memo = Time(runs, settle, [&] {
        SetWindowTextA(form.MemoAsc, "");
        SetWindowTextA(form.MemoAsc, text.c_str());
    });
    // The same text with every byte printable: the longest the page takes.
    std::fill(unit->Memory().begin(), unit->Memory().begin() + 34001, 'A');
    const double readLongest = Time(runs, settle, [&] {
        form.ButtonReadReadClick();
        PaintNow(form.Handle());
    });
    const std::string longest = form.MemBlock->GetText();
    const double memoLongest = Time(runs, settle, [&] {
        SetWindowTextA(form.MemoAsc, "");
        SetWindowTextA(form.MemoAsc, longest.c_str());
    });
    HWND hex = form.StringGridHex->Handle();
    SetFocus(hex);
    const double page = Time(
        runs,
        [&] {
            settle();
            if (form.StringGridHex->TopRow() > form.StringGridHex->RowCount() - 40) {
                form.StringGridHex->SetTopRow(1);
                form.StringGridHex->SetCursor(1, 1);
                settle();
            }
        },
        [&] {
            Key(hex, VK_NEXT);
            PaintNow(form.Handle());
        });
    const double end = Time(
        runs,
        [&] {
            form.StringGridHex->SetTopRow(1);
            form.StringGridHex->SetCursor(1, 1);
            settle();
        },
        [&] {
            BYTE keys[256];
            GetKeyboardState(keys);
            keys[VK_CONTROL] = 0x80;
            SetKeyboardState(keys);
            SendMessageA(hex, WM_KEYDOWN, VK_END, 1);
            keys[VK_CONTROL] = 0;
            SetKeyboardState(keys);
            PaintNow(form.Handle());
        });
    std::printf("read click of 34001 bytes to both grids painted: %.1f ms\n", read);
    std::printf("the same text set at once (%zu characters): %.1f ms\n", text.size(), memo);
    std::printf("read click of 34001 printable bytes to both grids painted: %.1f ms\n",
                readLongest);
    std::printf("that text set at once (%zu characters): %.1f ms\n", longest.size(), memoLongest);
    std::printf("one page of scrolling in the hex grid, painted: %.1f ms\n", page);
    std::printf("Ctrl+End in the hex grid, painted: %.1f ms\n", end);
    std::printf("(median of %d runs each)\n", runs);
    return 0;
}
