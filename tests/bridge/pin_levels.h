// The levels on the cable over time, and the same levels from the PC's link:
// the harness's pins log (--pins-log) read back, and a port that records
// the levels the PC's link gives an emulated remote unit. Both show a level
// only when a read or write shows it, so the same steps give the same list.
#pragma once

#include "emulator/emulated_port.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::bridge_test {

// Data, control (bits 0-3) and status (bits 3-7) in the register layout.
struct Levels {
    std::uint8_t data = 0, control = 0x04, status = 0;
    bool operator==(const Levels&) const = default;
};

std::vector<Levels> ParsePinsLog(const std::vector<std::string>& lines);

// The board writes the data lines port by port, so a byte can show in parts;
// a run of changes of the data lines alone counts as its last one.
std::vector<Levels> Collapse(const std::vector<Levels>& levels);

// "" when the two lists are equal; else where they part.
std::string FirstDifference(const std::vector<Levels>& board, const std::vector<Levels>& pc);

// A port on an emulated remote unit that records the levels of the cable.
class RecordingPort : public platform::Port {
public:
    explicit RecordingPort(std::shared_ptr<emulator::RemoteUnit> unit);
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;
    const std::vector<Levels>& Recorded() const { return recorded_; }

private:
    void Show();
    emulator::EmulatedPort port_;
    Levels now_;
    std::uint8_t pcControl_ = 0x04;
    std::uint8_t farControl_ = 0;
    std::vector<Levels> recorded_;
};

} // namespace zembrit::bridge_test
