// A port whose three registers at the base lead to an emulated remote unit.
// Other addresses read 0xFF and ignore writes, like an empty I/O address.
#pragma once

#include "emulator/remote_unit.h"
#include "platform/port.h"

#include <memory>

namespace zembrit::emulator {

class EmulatedPort : public platform::Port {
public:
    EmulatedPort(std::shared_ptr<RemoteUnit> unit, std::uint16_t base)
        : Port(base), unit_(std::move(unit)) {}

    std::uint8_t Read(std::uint16_t address) override {
        const int offset = address - Base();
        return offset >= 0 && offset <= 2 ? unit_->ReadRegister(offset) : 0xFF;
    }
    void Write(std::uint16_t address, std::uint8_t value) override {
        const int offset = address - Base();
        if (offset >= 0 && offset <= 2) {
            unit_->WriteRegister(offset, value);
        }
    }

    RemoteUnit& Unit() { return *unit_; }

private:
    std::shared_ptr<RemoteUnit> unit_;
};

} // namespace zembrit::emulator
