// The cable between the simulated board's pins and an emulated remote unit
// at register level, with the inversions of a PC's port (bridge_pins.h).
//
// The board's data pins are outputs; its control pins are open-collector
// lines: a line is low when either end pulls it low, and high (the pull-up)
// otherwise; a control pin driven high is a fault of the firmware and stops
// the harness. Each firmware read of the status or control port is one read
// of the unit's status or control register, so the unit's answer delay and
// silence count reads as on a PC's port; each change of the levels the board
// drives is one write of the data or control register.
#pragma once

#include "emulator/remote_unit.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

struct avr_t;
struct avr_irq_t;

namespace zembrit::bridge_sim {

// The levels on the cable, in the PC's register layout.
struct CableLevels {
    std::uint8_t data = 0;
    std::uint8_t control = 0; // bits 0-3
    std::uint8_t status = 0;  // bits 3-7
    bool operator==(const CableLevels&) const = default;
};

class Cable {
public:
    // Hooks the board's ports of `avr`; the unit and the avr outlive it.
    Cable(avr_t* avr, emulator::RemoteUnit& unit);

    // Writes every change of levels to `log` ("<cycle> D=xx C=x S=xx").
    void LogTo(std::FILE* log) { log_ = log; }
    // Called when the board's LED goes on or off.
    void OnLed(std::function<void(bool)> led) { led_ = std::move(led); }
    // After a reset of the chip: takes the ports' new state.
    void Resync();

    CableLevels Levels() const { return levels_; }
    std::uint64_t BytesSent() const { return bytesSent_; }
    std::uint64_t BytesReceived() const { return bytesReceived_; }

    // simavr's callbacks, through the hooks.
    void AfterPortWrite();
    void BeforePinRead(bool control);

private:
    std::uint8_t BoardData() const;
    std::uint8_t BoardControl() const; // the control levels of the board's side alone
    void ShowInputs();
    void Log();

    avr_t* avr_;
    emulator::RemoteUnit& unit_;
    std::array<avr_irq_t*, 17> pinIrqs_{}; // by wire, for the lines the board reads
    std::FILE* log_ = nullptr;
    std::function<void(bool)> led_;
    bool ledOn_ = false;

    std::uint8_t boardData_ = 0;
    std::uint8_t boardControl_ = 0x04;
    bool unitAutoFeed_ = false; // the unit pulls AUTOFEED low (reads as 1)
    bool unitSelectIn_ = false;
    std::uint8_t unitStatus_ = 0;
    CableLevels levels_;
    std::uint64_t bytesSent_ = 0;
    std::uint64_t bytesReceived_ = 0;
    bool lowNibbleTaken_ = false;
};

} // namespace zembrit::bridge_sim
