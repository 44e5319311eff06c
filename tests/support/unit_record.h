// What the emulated remote unit holds after a command, as tests read it: the
// frames it received of one kind, and its screen as one text.
#pragma once

#include "emulator/remote_unit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrit::test {

// The bytes of each frame of `kind` that the unit received, oldest first.
inline std::vector<std::vector<std::uint8_t>> FramesOf(const emulator::RemoteUnit& unit,
                                                       emulator::FrameKind kind) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto& frame : unit.ReceivedFrames()) {
        if (frame.kind == kind) {
            frames.push_back(frame.bytes);
        }
    }
    return frames;
}

// The unit's screen, row after row.
inline std::string ScreenText(const emulator::RemoteUnit& unit) {
    std::string screen;
    for (int row = 0; row < emulator::RemoteUnit::ScreenRows; ++row) {
        screen += unit.ScreenRow(row);
    }
    return screen;
}

} // namespace zembrit::test
