/*
 * Two lists of cable levels are built here and compared. One is parsed from the harness's log; the
 * other grows as a port forwards register accesses to an emulated one and merges what each end
 * drives. Comparison is exact and by position, so callers collapse both lists first.
 */
#include "tests/bridge/pin_levels.h"

#include <cstdio>
#include <stdexcept>

namespace zembrit::bridge_test {

std::vector<Levels> ParsePinsLog(const std::vector<std::string>& lines) {
    std::vector<Levels> levels;
    for (const auto& line : lines) {
        unsigned long long cycle = 0;
        unsigned d = 0, c = 0, s = 0;
        // The cycle must parse but is dropped, since timing plays no part in the comparison; an
        // empty line throws.
        if (std::sscanf(line.c_str(), "%llu D=%x C=%x S=%x", &cycle, &d, &c, &s) != 4) {
            throw std::runtime_error("not a line of the pins log: " + line);
        }
        levels.push_back({static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(c),
                          static_cast<std::uint8_t>(s)});
    }
    return levels;
}

std::vector<Levels> Collapse(const std::vector<Levels>& levels) {
    std::vector<Levels> out;
    for (const auto& l : levels) {
        // D=00 C=4, D=41 C=4, D=41 C=5 with equal status becomes D=41 C=4, D=41 C=5.
        if (!out.empty() && out.back().control == l.control && out.back().status == l.status) {
            out.back() = l;
        } else {
            out.push_back(l);
        }
    }
    return out;
}

namespace {
std::string Show(const std::vector<Levels>& levels, std::size_t at) {
    std::string text;
    // Shows up to three entries before `at` and two after; if the list ends before `at`, no entry
    // gets the marker.
    for (std::size_t i = at > 3 ? at - 3 : 0; i < levels.size() && i < at + 3; ++i) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s[%zu] D=%02X C=%X S=%02X\n", i == at ? "> " : "  ",
                      i, levels[i].data, levels[i].control, levels[i].status);
        text += buffer;
    }
    return text;
}
} // namespace

std::string FirstDifference(const std::vector<Levels>& board, const std::vector<Levels>& pc) {
    for (std::size_t i = 0; i < board.size() || i < pc.size(); ++i) {
        // The length tests come first to guard the indexing, and make a list that is a prefix of
        // the other differ at its end.
        if (i >= board.size() || i >= pc.size() || !(board[i] == pc[i])) {
            return "the board's levels:\n" + Show(board, i) + "the PC's link:\n" + Show(pc, i);
        }
    }
    return "";
}

RecordingPort::RecordingPort(std::shared_ptr<emulator::RemoteUnit> unit)
    : Port(platform::kDefaultPortBase), port_(std::move(unit), platform::kDefaultPortBase) {
    // Show() compares with back(), so the list must never be empty.
    recorded_.push_back(now_);
}

std::uint8_t RecordingPort::Read(std::uint16_t address) {
    const std::uint8_t value = port_.Read(address);
    const int offset = address - Base();
    if (offset == 1) {
        now_.status = value & 0xF8;
    } else if (offset == 2) {
        // Only bits 1 and 3 are taken from the read; bits 0 and 2 come from the last write alone.
        farControl_ = value & 0x0A;
    }
    Show();
    return value;
}

void RecordingPort::Write(std::uint16_t address, std::uint8_t value) {
    port_.Write(address, value);
    const int offset = address - Base();
    if (offset == 0) {
        now_.data = value;
    } else if (offset == 2) {
        pcControl_ = value & 0x0F;
    }
    Show();
}

void RecordingPort::Show() {
    // Open-collector control lines: a line reads set if either end sets it.
    now_.control = static_cast<std::uint8_t>(pcControl_ | farControl_);
    if (!(now_ == recorded_.back())) {
        recorded_.push_back(now_);
    }
}

} // namespace zembrit::bridge_test
