// The extended control register (ECR) of an ECP-capable parallel port: where
// it lies, the test that tells whether one answers there, the mode it holds,
// and setting the mode for a run with the old value put back on every way
// out.
//
// The ECR of an on-board port lies at base + 0x402; a port on a PCI or PCIe
// card has it at its second I/O range + 2 (Linux lists that range as the
// second number of /proc/sys/dev/parport/NAME/base-addr, Windows as the
// port's second I/O resource). Bits 7-5 give the mode: 000 SPP (standard),
// 001 PS/2 (byte), 010 parallel-port FIFO, 011 ECP, 100 EPP, 101 reserved,
// 110 test, 111 configuration. The link reads control bits 1 and 3 as
// inputs, which works in SPP mode (and in PS/2 mode on some chips) only.
//
// An address is trusted as an ECR only after the read-only test of the
// chips' documentation: an idle ECR reads its FIFO empty (bit 0 set) and
// not full (bit 1 clear), so 0xFF (nothing answers) fails, and its value
// differs from the control register's (an ISA card decoding ten address bits
// repeats its registers there). Nothing is written to an ECR unless a mode
// is asked for.
#pragma once

#include "platform/discovery/parallel_ports.h"
#include "platform/ports/port.h"
#include "platform/process/signal_plan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrit::platform {

inline constexpr unsigned kOnBoardEcrOffset = 0x402;
inline constexpr unsigned kSecondRangeEcrOffset = 2;
// Status bit 0: EPP's time-out, set when an EPP cycle got no answer.
inline constexpr std::uint8_t kEppTimeoutBit = 0x01;

enum class PortMode : std::uint8_t { Spp, Ps2, Fifo, Ecp, Epp, Reserved, Test, Configuration };

// "SPP", "PS/2", "FIFO", "ECP", "EPP", "reserved", "test", "configuration".
std::string_view PortModeName(PortMode mode);
inline PortMode ModeOf(std::uint8_t ecr) {
    return static_cast<PortMode>(ecr >> 5);
}
// The ECR value that selects `mode` quietly: no error interrupt, no DMA, no
// service interrupt (SPP 0x14, PS/2 0x34).
inline std::uint8_t EcrValueFor(PortMode mode) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(mode) << 5) | 0x14);
}

// Where the ECR of a port is looked for: an address, or none and why.
struct EcrLocation {
    std::optional<std::uint16_t> address;
    // "the second I/O range 0xD000 + 2", "base + 0x402", or the reason that
    // no place is known.
    std::string place;
};

// The ECR's place for the port at `base`, among the ports the system lists:
// its second range + 2 when it has one listed; base + 0x402 for a standard
// on-board base that is not listed with one; else none.
EcrLocation LocateEcr(std::uint16_t base, const std::vector<ParallelPort>& listed);

// One read of the ECR candidate and of the control register, judged by the
// test above.
struct EcrReading {
    std::uint16_t address = 0;
    std::uint8_t value = 0xFF;
    std::uint8_t status = 0xFF; // the status register, for the EPP time-out bit
    bool present = false;
    std::string doubt; // why it is not trusted as an ECR, when it is not
    PortMode Mode() const { return ModeOf(value); }
    bool EppTimeout() const { return (status & kEppTimeoutBit) != 0; }
};

// Judges `value`, read at the ECR's `address`, beside the port's status and
// control registers as read just before.
EcrReading JudgeEcr(std::uint16_t address, std::uint8_t value, std::uint8_t status,
                    std::uint8_t control);

// Reads the status and control registers of `port` once each and `ecr` (a
// one-register port at the ECR's address) once, and judges them; writes
// nothing.
EcrReading ReadEcr(Port& ecr, Port& port);

// The ECR's line for `lines` and the messages: "ECR 0x77A  0x15  mode SPP",
// or why none was found.
std::string EcrText(const EcrReading& reading);

// Sets the port's mode for its lifetime. Made, it clears a set EPP time-out
// (status read twice, then bit 0 written 1 and 0, the sequences the chips
// document) when the port is in EPP mode, writes EcrValueFor(mode) and
// checks that the ECR took it and the control register stayed as it was.
// The old value is written back by the destructor and, when a signal of the
// plan ends the process first, by the signal plan (CleanupSlot::PortMode).
// Raises EPortAccess when `ecr` fails the test or does not take the mode
// (the old value put back first).
class PortModeSetting : public SignalCleanup {
public:
    PortModeSetting(Port& port, Port& ecr, PortMode mode);
    ~PortModeSetting();
    PortModeSetting(const PortModeSetting&) = delete;
    PortModeSetting& operator=(const PortModeSetting&) = delete;

    std::uint8_t OldValue() const { return old_; }
    void RunOnSignal() noexcept override;

private:
    Port& ecr_;
    std::uint8_t old_ = 0;
};

} // namespace zembrit::platform
