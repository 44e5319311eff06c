// The Win32 window on the emulated unit, as the timing programs use it: the
// protocol's pauses replaced (the unit answers at once), failures written to
// standard error, the window shown.
#pragma once

#include "emulator/emulated_port.h"
#include "platform/machine.h"
#include "win32/Unit1.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace zembrit::bench {

struct BenchWindow {
    BenchWindow() {
        form.SetErrorReporter(
            [](HWND, const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
        ShowWindow(form.Handle(), SW_SHOW);
    }

    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    platform::Machine machine{
        std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase),
        [](std::uint32_t) {}};
    win32::TForm1 form{machine};
};

// Paints what is waiting to be painted in `window` and its children, now.
inline void PaintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The number of runs the program's argument asks for: at least 1, 15 by
// default.
inline int RunsFrom(int argc, char** argv) {
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
}

} // namespace zembrit::bench
