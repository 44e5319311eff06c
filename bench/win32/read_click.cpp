// Times, under Windows or Wine, what a user of the Win32 window waits for: a
// Read click of 34,001 bytes with the Hex Edit page in front until both grids
// are painted (the protocol's pauses replaced), for the emulated unit's
// memory and for 34,001 printable bytes (the longest text page); the text
// page's text set at once into the text box, for comparison with the
// window's fill; one page of scrolling in the hex grid until painted; and
// Ctrl+End and Ctrl+Home from the last row. Each in three ways:
// - "direct": the handler called, or the key sent to the grid with
//   SendMessage, then painted with RedrawWindow;
// - "posted": the click or key posted to the control and the window's own
//   message loop run until no message waits (the painting included);
// - "input": the click or key given as input (SendInput), as the mouse and
//   keyboard give it, and the message loop run until it has been handled
//   and painted.
// A plain program (Google Benchmark is not built for Windows): each figure
// is the median of its runs, in milliseconds, by QueryPerformanceCounter.
//
// read_click.exe [runs]   (default 15)
#include "bench/support/median_timing.h"
#include "bench/win32/bench_window.h"
#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "win32/Unit1.h"
#include "win32/message_loop.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zembrit;
using bench::Median;
using bench::Now;
using bench::PaintNow;
using bench::Time;
using win32::TStringGrid;

void Key(HWND focus, UINT key) {
    SendMessageA(focus, WM_KEYDOWN, key, 1);
    SendMessageA(focus, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
}

void PostKey(HWND focus, UINT key) {
    const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyA(key, 0)) << 16);
    PostMessageA(focus, WM_KEYDOWN, key, down);
    PostMessageA(focus, WM_KEYUP, key, down | (1LL << 30) | (1LL << 31));
}

void PostClick(HWND control) {
    RECT rect;
    GetClientRect(control, &rect);
    const LPARAM point = MAKELPARAM(rect.right / 2, rect.bottom / 2);
    PostMessageA(control, WM_MOUSEMOVE, 0, point);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
}

void SetControlKey(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

void InputKeys(std::initializer_list<UINT> keys) {
    std::vector<INPUT> inputs;
    for (const UINT key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(key);
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        --key;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(*key);
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void InputClick(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Runs the message loop until `done` holds and no message waits, waiting
// for the input that is still on its way.
void PumpUntil(HWND form, const std::function<bool()>& done) {
    for (int waits = 0; waits < 200; ++waits) {
        win32::PumpWaitingMessages(form);
        if (done()) {
            win32::PumpWaitingMessages(form);
            return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    std::fprintf(stderr, "the input was not handled\n");
}

constexpr int kReadPage = 1;
constexpr int kHexEditPage = 2;

bool Painted(HWND window) {
    return GetUpdateRect(window, nullptr, FALSE) == FALSE;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = bench::RunsFrom(argc, argv);
    bench::BenchWindow shown;
    const std::shared_ptr<emulator::RemoteUnit>& unit = shown.unit;
    win32::TForm1& form = shown.form;
    SetForegroundWindow(form.Handle());
    SetWindowTextA(form.EditReadAddress, "0");
    SetWindowTextA(form.EditReadLength, "34001");
    form.ShowPage(kHexEditPage);
    win32::PumpWaitingMessages(form.Handle());
    PaintNow(form.Handle());
    HWND hex = form.StringGridHex->Handle();
    HWND chars = form.StringGridASC->Handle();

    const auto settle = [&] {
        win32::PumpWaitingMessages(form.Handle());
        PaintNow(form.Handle());
    };
    // Each Read is told from the one before by the text box, emptied first.
    const auto beforeRead = [&] {
        SetWindowTextA(form.MemoAsc, "");
        settle();
    };
    const auto readDone = [&] {
        return GetWindowTextLengthA(form.MemoAsc) > 0 && Painted(hex) && Painted(chars);
    };
    const auto reads = [&](const char* what) {
        const double direct = Time(runs, beforeRead, [&] {
            form.ButtonReadReadClick();
            PaintNow(form.Handle());
        });
        const double posted = Time(runs, beforeRead, [&] {
            PostClick(form.ButtonReadRead);
            PumpUntil(form.Handle(), readDone);
        });
        // A click as input reaches the button only where it is in sight: on
        // the Read page, which hides the grids.
        const double input = Time(
            runs,
            [&] {
                form.ShowPage(kReadPage);
                beforeRead();
            },
            [&] {
                InputClick(form.ButtonReadRead);
                PumpUntil(form.Handle(), [&] { return GetWindowTextLengthA(form.MemoAsc) > 0; });
            });
        form.ShowPage(kHexEditPage);
        settle();
        std::printf("read click of 34001 %s to both grids painted: direct %.1f, posted %.1f ms; "
                    "as input on the Read page, to handled: %.1f ms\n",
                    what, direct, posted, input);
    };
    reads("bytes");
    const std::string text = form.MemBlock->GetText();
    const double memo = Time(runs, settle, [&] {
        SetWindowTextA(form.MemoAsc, "");
        SetWindowTextA(form.MemoAsc, text.c_str());
    });
    std::printf("the same text set at once (%zu characters): %.1f ms\n", text.size(), memo);
    // The same text with every byte printable: the longest the page takes.
    std::fill(unit->Memory().begin(), unit->Memory().begin() + 34001, 'A');
    reads("printable bytes");
    const std::string longest = form.MemBlock->GetText();
    const double memoLongest = Time(runs, settle, [&] {
        SetWindowTextA(form.MemoAsc, "");
        SetWindowTextA(form.MemoAsc, longest.c_str());
    });
    std::printf("that text set at once (%zu characters): %.1f ms\n", longest.size(), memoLongest);

    TStringGrid& grid = *form.StringGridHex;
    SetFocus(hex);
    const auto toStart = [&] {
        grid.SetTopRow(1);
        grid.SetCursor(1, 1);
        settle();
    };
    const auto beforePage = [&] {
        settle();
        if (grid.TopRow() > grid.RowCount() - 40) {
            toStart();
        }
    };
    int topBefore = 0;
    const auto scrolled = [&] {
        return grid.TopRow() != topBefore && Painted(hex) && Painted(chars);
    };
    const double pageDirect = Time(runs, beforePage, [&] {
        Key(hex, VK_NEXT);
        PaintNow(form.Handle());
    });
    const double pagePosted = Time(
        runs,
        [&] {
            beforePage();
            topBefore = grid.TopRow();
        },
        [&] {
            PostKey(hex, VK_NEXT);
            PumpUntil(form.Handle(), scrolled);
        });
    const double pageInput = Time(
        runs,
        [&] {
            beforePage();
            topBefore = grid.TopRow();
        },
        [&] {
            InputKeys({VK_NEXT});
            PumpUntil(form.Handle(), scrolled);
        });
    std::printf("one page of scrolling in the hex grid, painted: direct %.1f, posted %.1f, "
                "input %.1f ms\n",
                pageDirect, pagePosted, pageInput);

    // Ctrl+End asks for the last cell, which never holds a byte (the last
    // row is the partial one), so the cursor stays: what it costs is the key's
    // way to the grid. Ctrl+Home from the last row jumps the whole block.
    const auto seen = [](UINT key) {
        const SHORT before = GetKeyState(static_cast<int>(key)) & 1;
        return [key, before] { return (GetKeyState(static_cast<int>(key)) & 1) != before; };
    };
    const double endDirect = Time(runs, toStart, [&] {
        SetControlKey(true);
        Key(hex, VK_END);
        SetControlKey(false);
        PaintNow(form.Handle());
    });
    const double endPosted = Time(runs, toStart, [&] {
        SetControlKey(true);
        PostKey(hex, VK_END);
        win32::PumpWaitingMessages(form.Handle());
        SetControlKey(false);
    });
    const double endInput = Time(runs, toStart, [&] {
        InputKeys({VK_CONTROL, VK_END});
        PumpUntil(form.Handle(), seen(VK_END));
    });
    std::printf("Ctrl+End in the hex grid (the cursor stays): direct %.1f, posted %.1f, input "
                "%.1f ms\n",
                endDirect, endPosted, endInput);
    const auto toEnd = [&] {
        grid.SetCursor(1, grid.RowCount() - 2);
        settle();
        topBefore = grid.TopRow();
    };
    const double homeDirect = Time(runs, toEnd, [&] {
        SetControlKey(true);
        Key(hex, VK_HOME);
        SetControlKey(false);
        PaintNow(form.Handle());
    });
    const double homePosted = Time(runs, toEnd, [&] {
        SetControlKey(true);
        PostKey(hex, VK_HOME);
        PumpUntil(form.Handle(), scrolled);
        SetControlKey(false);
    });
    const double homeInput = Time(runs, toEnd, [&] {
        InputKeys({VK_CONTROL, VK_HOME});
        PumpUntil(form.Handle(), scrolled);
    });
    std::printf("Ctrl+Home from the last row of the hex grid, painted: direct %.1f, posted %.1f, "
                "input %.1f ms\n",
                homeDirect, homePosted, homeInput);
    std::printf("(median of %d runs each)\n", runs);
    return 0;
}
