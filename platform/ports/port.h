// The one seam between the program and an I/O port.
//
// A port is a byte read and a byte write at a 16-bit I/O address, made for
// the three registers of one parallel port at its base (data at the base,
// status and control after it). It reports that base, so whoever is handed a
// port knows where its registers lie. A decorator (a recorder, a trace) wraps
// another port, takes over its base and passes every access on.
//
// One register of a port's upper block, its extended control register (ECR),
// is reached through a port of its own made for that single address by the
// same backend (platform/ports/extended_control.h): Registers() tells how many
// addresses from the base a port serves.
//
// A port may also offer whole transfers of the link (platform/ports/port_transfers.h),
// which a decorator passes on too.
#pragma once

#include <cstdint>
#include <memory>

namespace zembrit::platform {

class PortTransfers;

// The parallel port's usual base, 888 (0x378).
inline constexpr std::uint16_t kDefaultPortBase = 888;
// A parallel port has three registers from its base on; the highest base
// whose registers still fit below 0x10000 (0xFFFD).
inline constexpr unsigned kPortRegisters = 3;
inline constexpr unsigned kHighestPortBase = 0xFFFF - (kPortRegisters - 1);

// True when `address` is one of the `registers` registers from `base` on.
inline bool IsPortRegister(std::uint16_t address, std::uint16_t base,
                           unsigned registers = kPortRegisters) {
    return address >= base && static_cast<unsigned>(address - base) < registers;
}

class Port {
public:
    // `registers`: three for a parallel port, one for the port of an ECR.
    explicit Port(std::uint16_t base, unsigned registers = kPortRegisters)
        : base_(base), registers_(registers) {}
    virtual ~Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // The I/O address of the data register; fixed for the life of the port.
    std::uint16_t Base() const { return base_; }
    // The number of addresses from the base that the port serves.
    unsigned Registers() const { return registers_; }

    virtual std::uint8_t Read(std::uint16_t address) = 0;
    virtual void Write(std::uint16_t address, std::uint8_t value) = 0;

    // The whole transfers that the port runs itself, or null when the link
    // is to drive the registers one access at a time.
    virtual PortTransfers* Transfers() { return nullptr; }

private:
    const std::uint16_t base_;
    const unsigned registers_;
};

// A port that passes every access on to the port it wraps, at the same base.
// A decorator overrides Read and Write and calls these for the access itself.
class PortDecorator : public Port {
public:
    explicit PortDecorator(std::unique_ptr<Port> inner)
        : Port(inner->Base(), inner->Registers()), inner_(std::move(inner)) {}

    std::uint8_t Read(std::uint16_t address) override { return inner_->Read(address); }
    void Write(std::uint16_t address, std::uint8_t value) override {
        inner_->Write(address, value);
    }
    PortTransfers* Transfers() override { return inner_->Transfers(); }

    Port& Inner() { return *inner_; }

private:
    std::unique_ptr<Port> inner_;
};

} // namespace zembrit::platform
