/*
 * Finds where a port's ECR should lie, judges from reads alone whether one answers there, and
 * holds a chosen mode for the life of an object. LocateEcr only names an address; the accesses go
 * through a one-register port made for it. ReadEcr gathers the three register values and JudgeEcr
 * decides on them, so the judgement itself needs no hardware. PortModeSetting starts from the same
 * reading and writes nothing unless it says present. From then on old_ is what the failed check,
 * the destructor and the signal handler put back.
 */
#include "platform/ports/extended_control.h"

#include "platform/exception.h"
#include "platform/hex_text.h"
#include "platform/ports/port_failure_text.h"

#include <algorithm>

namespace zembrit::platform {

namespace {

constexpr unsigned kStatusOffset = 1;
constexpr unsigned kControlOffset = 2;
constexpr std::uint8_t kFifoEmpty = 0x01;
constexpr std::uint8_t kFifoFull = 0x02;

std::string Hex(std::uint8_t value) {
    return "0x" + ByteHex(value);
}

std::uint16_t Register(const Port& port, unsigned offset) {
    return static_cast<std::uint16_t>(port.Base() + offset);
}

} // namespace

std::string_view PortModeName(PortMode mode) {
    switch (mode) {
    case PortMode::Spp:
        return "SPP";
    case PortMode::Ps2:
        return "PS/2";
    case PortMode::Fifo:
        return "FIFO";
    case PortMode::Ecp:
        return "ECP";
    case PortMode::Epp:
        return "EPP";
    case PortMode::Reserved:
        return "reserved";
    case PortMode::Test:
        return "test";
    case PortMode::Configuration:
        return "configuration";
    }
    // Reached only by a value cast from outside the eight modes; ModeOf cannot give one, as a byte
    // shifted right by 5 is 0 to 7.
    return "reserved";
}

EcrLocation LocateEcr(std::uint16_t base, const std::vector<ParallelPort>& listed) {
    const auto port = std::find_if(listed.begin(), listed.end(),
                                   [base](const ParallelPort& p) { return p.base == base; });
    // An upper of 0 counts as no second range. The bound keeps the sum within 16 bits: 0xD000
    // gives 0xD002, while 0xFFFE would wrap to 0 and so falls through to the tests below.
    if (port != listed.end() && port->upper != 0 && port->upper <= 0xFFFF - kSecondRangeEcrOffset) {
        return {static_cast<std::uint16_t>(port->upper + kSecondRangeEcrOffset),
                "the second I/O range " + PortText(port->upper) + " + 2"};
    }
    const bool standard = std::find(kStandardPortBases.begin(), kStandardPortBases.end(), base) !=
                          kStandardPortBases.end();
    if (standard) {
        return {static_cast<std::uint16_t>(base + kOnBoardEcrOffset), "base + 0x402"};
    }
    return {std::nullopt, "the base " + PortText(base) +
                              " is no on-board port's and the system lists no second I/O range "
                              "for it (see zembrit-cli ports)"};
}

EcrReading ReadEcr(Port& ecr, Port& port) {
    // The port's registers are read into locals first, which fixes the order: status, control,
    // then the ECR.
    const std::uint8_t status = port.Read(Register(port, kStatusOffset));
    const std::uint8_t control = port.Read(Register(port, kControlOffset));
    return JudgeEcr(ecr.Base(), ecr.Read(ecr.Base()), status, control);
}

EcrReading JudgeEcr(std::uint16_t address, std::uint8_t value, std::uint8_t status,
                    std::uint8_t control) {
    EcrReading reading;
    reading.address = address;
    reading.value = value;
    reading.status = status;
    // 0xFF would fail the FIFO test below as well, having both bits set; it is tested first to get
    // its own message.
    if (reading.value == 0xFF) {
        // Both bits are masked and compared at once: 0x15 leaves 01 and passes, 0x17 leaves 11 and
        // 0x14 leaves 00, and both fail.
        reading.doubt = "reads 0xFF: nothing answers there";
    } else if ((reading.value & (kFifoEmpty | kFifoFull)) != kFifoEmpty) {
        reading.doubt = "reads " + Hex(reading.value) +
                        ", not the empty and not full FIFO of an idle ECR (bits 1-0 01)";
    } else if (reading.value == control) {
        // With base 0x378 the candidate is 0x77A, whose low ten bits are 0x37A, the control
        // register's own address.
        reading.doubt = "reads " + Hex(reading.value) +
                        " as the control register does: a card that decodes ten address bits "
                        "repeats its registers there";
    } else {
        reading.present = true;
    }
    return reading;
}

std::string EcrText(const EcrReading& reading) {
    if (!reading.present) {
        // Each doubt starts with its verb, because it is placed after "it" here.
        return "no ECR at " + PortText(reading.address) + ": it " + reading.doubt;
    }
    std::string text = "ECR " + PortText(reading.address) + "  " + Hex(reading.value) + "  mode " +
                       std::string(PortModeName(reading.Mode()));
    if (reading.Mode() == PortMode::Epp) {
        text += ", EPP time-out (status bit 0) ";
        text += reading.EppTimeout() ? "set" : "clear";
    }
    return text;
}

PortModeSetting::PortModeSetting(Port& port, Port& ecr, PortMode mode) : ecr_(ecr) {
    const EcrReading reading = ReadEcr(ecr, port);
    if (!reading.present) {
        throw EPortAccess("--mode " + std::string(PortModeName(mode)) +
                          " cannot be set: " + EcrText(reading));
    }
    old_ = reading.value;
    const std::uint16_t status = Register(port, kStatusOffset);
    const std::uint16_t control = Register(port, kControlOffset);
    // Uses the status from the first reading, so a port in another mode, or with the bit clear,
    // gets no status write.
    if (reading.Mode() == PortMode::Epp && reading.EppTimeout()) {
        // Some chips clear the bit when status is read, some when 1 is
        // written to it, some when 0 is.
        (void)port.Read(status);
        if ((port.Read(status) & kEppTimeoutBit) != 0) {
            const std::uint8_t value = port.Read(status);
            port.Write(status, static_cast<std::uint8_t>(value | kEppTimeoutBit));
            port.Write(status, static_cast<std::uint8_t>(value & ~kEppTimeoutBit));
        }
    }
    // Taken before the mode changes, as the reference for the check after the write.
    const std::uint8_t controlBefore = port.Read(control);
    // Registered before the ECR is written, so a signal right after the write still finds the
    // handler; old_ is already set by now.
    SetSignalCleanup(CleanupSlot::PortMode, this);
    ecr.Write(ecr.Base(), EcrValueFor(mode));
    const std::uint8_t taken = ecr.Read(ecr.Base());
    const std::uint8_t controlAfter = port.Read(control);
    // Only the mode bits are compared, since the FIFO bits are the chip's to report: SPP writes
    // 0x14 and may read back 0x15, which is still mode 0.
    if (ModeOf(taken) != mode || controlAfter != controlBefore) {
        // A constructor that throws gets no destructor call, so the signal slot and the old value
        // are dealt with here; a slot left set would point to a dead object.
        SetSignalCleanup(CleanupSlot::PortMode, nullptr);
        ecr.Write(ecr.Base(), old_);
        throw EPortAccess("--mode " + std::string(PortModeName(mode)) + " cannot be set: after " +
                          Hex(EcrValueFor(mode)) + " was written, the ECR " + PortText(ecr.Base()) +
                          " read " + Hex(taken) + " and the control register " +
                          Hex(controlBefore) + ", then " + Hex(controlAfter) + " (its old value " +
                          Hex(old_) + " is back)");
    }
}

PortModeSetting::~PortModeSetting() {
    SetSignalCleanup(CleanupSlot::PortMode, nullptr);
    // The ECR's port is held by reference and must outlive this object.
    ecr_.Write(ecr_.Base(), old_);
}

void PortModeSetting::RunOnSignal() noexcept {
    try {
        ecr_.Write(ecr_.Base(), old_);
    } catch (...) {
        // A signal handler can report nothing; the signal ends the process
        // either way, and the write was permitted when the mode was set.
    }
}

} // namespace zembrit::platform
