// A port whose three registers at the base lead to an emulated remote unit.
// Another address is refused with EPortAccess, as the backends that reach the
// hardware refuse it, so a wrong address shows against the emulated unit too.
#pragma once

#include "emulator/remote_unit.h"
#include "platform/exception.h"
#include "platform/port.h"
#include "platform/port_failure_text.h"

#include <memory>

namespace zembrit::emulator {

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

} // namespace zembrit::emulator
