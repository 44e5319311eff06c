// A port whose three registers at the base lead to an emulated remote unit.
// Another address is refused with EPortAccess, as the backends that reach the
// hardware refuse it, so a wrong address shows against the emulated unit too.
#pragma once

#include "emulator/remote_unit.h"
#include "platform/exception.h"
#include "platform/ports/port.h"
#include "platform/ports/port_failure_text.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace zembrit::emulator {

// Where the emulated port's ECR lies, as a system would list it: at its
// second I/O range + 2 when one is listed (a card's), else at base + 0x402
// (an on-board port's); `ecr` false: nothing answers there.
struct EmulatedPortSite {
    std::optional<std::uint16_t> secondRange;
    bool ecr = true;
};

class EmulatedPort : public platform::Port {
public:
    EmulatedPort(std::shared_ptr<RemoteUnit> unit, std::uint16_t base)
        : Port(base), unit_(std::move(unit)) {}

    std::uint8_t Read(std::uint16_t address) override {
        return unit_->ReadRegister(Offset(address));
    }
    void Write(std::uint16_t address, std::uint8_t value) override {
        unit_->WriteRegister(Offset(address), value);
    }

    RemoteUnit& Unit() { return *unit_; }

private:
    int Offset(std::uint16_t address) const {
        if (!platform::IsPortRegister(address, Base())) {
            throw EPortAccess(platform::OutsideRangeText(address, Base()));
        }
        return address - Base();
    }

    std::shared_ptr<RemoteUnit> unit_;
};

// The one register at `address` in the upper block of the emulated port: its
// ECR when `ecrHere`, else a register nothing answers (reads 0xFF, writes are
// lost). Another address is refused as EmulatedPort refuses it.
class EmulatedUpperPort : public platform::Port {
public:
    EmulatedUpperPort(std::shared_ptr<RemoteUnit> unit, std::uint16_t address, bool ecrHere)
        : Port(address, 1), unit_(std::move(unit)), ecrHere_(ecrHere) {}

    std::uint8_t Read(std::uint16_t address) override {
        Check(address);
        return ecrHere_ ? unit_->ReadEcr() : 0xFF;
    }
    void Write(std::uint16_t address, std::uint8_t value) override {
        Check(address);
        if (ecrHere_) {
            unit_->WriteEcr(value);
        }
    }

private:
    void Check(std::uint16_t address) const {
        if (address != Base()) {
            throw EPortAccess(platform::OutsideRangeText(address, Base(), 1));
        }
    }

    std::shared_ptr<RemoteUnit> unit_;
    bool ecrHere_;
};

} // namespace zembrit::emulator
