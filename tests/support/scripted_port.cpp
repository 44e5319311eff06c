#include "tests/support/scripted_port.h"

#include <iomanip>

namespace zembrit::test {

std::ostream& operator<<(std::ostream& os, const Access& access) {
    return os << (access.kind == Access::Read ? "R(" : "W(") << std::hex << "0x" << access.address
              << ", 0x" << int{access.value} << std::dec << ")";
}

std::uint8_t ScriptedPort::Read(std::uint16_t address) {
    const std::uint8_t value = reader_ ? reader_(address, *this) : 0;
    log_.push_back({Access::Read, address, value});
    ++reads_[address];
    return value;
}

void ScriptedPort::Write(std::uint16_t address, std::uint8_t value) {
    log_.push_back({Access::Write, address, value});
    lastWritten_[address] = value;
}

std::uint8_t ScriptedPort::LastWritten(std::uint16_t address, std::uint8_t fallback) const {
    const auto it = lastWritten_.find(address);
    return it == lastWritten_.end() ? fallback : it->second;
}

std::size_t ScriptedPort::ReadsOf(std::uint16_t address) const {
    const auto it = reads_.find(address);
    return it == reads_.end() ? 0 : it->second;
}

namespace {
std::unique_ptr<ScriptedPort> MakeScripted(ScriptedPort::Reader reader, ScriptedPort*& raw) {
    auto port = std::make_unique<ScriptedPort>(std::move(reader));
    raw = port.get();
    return port;
}
} // namespace

ScriptedPortFixture::ScriptedPortFixture(ScriptedPort::Reader reader)
    : scope_(MakeScripted(std::move(reader), port_)) {}

EmulatedUnitFixture::EmulatedUnitFixture(std::uint16_t base)
    : unit(std::make_shared<emulator::RemoteUnit>()),
      scope_(std::make_unique<emulator::EmulatedPort>(unit, base)),
      pause_([this](std::uint32_t ms) { pauses.push_back(ms); }) {
    platform::SetConfiguredPortBase(base);
}

} // namespace zembrit::test
