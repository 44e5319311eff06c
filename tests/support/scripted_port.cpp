#include "tests/support/scripted_port.h"

#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"

#include <iomanip>

namespace zembrit::test {

std::ostream& operator<<(std::ostream& os, const Access& access) {
    if (access.kind == Access::Pause) {
        return os << "Pause(" << access.address << ")";
    }
    // The int conversion prints the byte as a number instead of a character, so a read of 0x41 at
    // 0x10 gives R(0x10, 0x41).
    return os << (access.kind == Access::Read ? "R(" : "W(") << std::hex << "0x" << access.address
              << ", 0x" << int{access.value} << std::dec << ")";
}

void ScriptedPort::Check(std::uint16_t address) const {
    if (!platform::IsPortRegister(address, Base())) {
        throw EPortAccess(platform::OutsideRangeText(address, Base()));
    }
}

std::uint8_t ScriptedPort::Read(std::uint16_t address) {
    Check(address);
    // The reader runs before this access is logged and counted, so on the first read of an address
    // it sees ReadsOf return 0.
    const std::uint8_t value = reader_ ? reader_(address, *this) : 0;
    log_.push_back({Access::Read, address, value});
    ++reads_[address];
    return value;
}

void ScriptedPort::Write(std::uint16_t address, std::uint8_t value) {
    Check(address);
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

std::uint8_t RecordingPort::Read(std::uint16_t address) {
    // Logging after the forwarded call means that an access that throws leaves no entry.
    const std::uint8_t value = PortDecorator::Read(address);
    log_.push_back({Access::Read, address, value});
    return value;
}

void RecordingPort::Write(std::uint16_t address, std::uint8_t value) {
    PortDecorator::Write(address, value);
    log_.push_back({Access::Write, address, value});
}

void RecordingPort::MarkPause(std::uint32_t milliseconds) {
    log_.push_back({Access::Pause, static_cast<std::uint16_t>(milliseconds), 0});
}

std::vector<std::uint8_t> RecordingPort::StrobedBytes(std::uint16_t base) const {
    std::vector<std::uint8_t> bytes;
    std::uint8_t data = 0, control = 0x04;
    for (const auto& a : log_) {
        if (a.kind != Access::Write) {
            continue;
        }
        if (a.address == base) {
            data = a.value;
        } else if (a.address == base + 2) {
            // A byte counts when bit 0 changes while bit 2 is set both before and after. After
            // data 0x41, control 0x05 against the initial 0x04 gives a byte, and going back to
            // 0x04 gives it again, since both edges count.
            if ((a.value & 0x04) && (control & 0x04) && ((a.value ^ control) & 0x01)) {
                bytes.push_back(data);
            }
            control = a.value;
        }
    }
    return bytes;
}

namespace {
std::unique_ptr<ScriptedPort> MakeScripted(ScriptedPort::Reader reader, std::uint16_t base,
                                           ScriptedPort*& raw) {
    auto port = std::make_unique<ScriptedPort>(std::move(reader), base);
    raw = port.get();
    return port;
}
} // namespace

// port_ is declared before scope_, so its null initializer has already run when MakeScripted
// stores the pointer through the reference; the other order would wipe it.
ScriptedPortFixture::ScriptedPortFixture(ScriptedPort::Reader reader, std::uint16_t base)
    : scope_(MakeScripted(std::move(reader), base, port_), [](std::uint32_t) {}) {}

namespace {
std::unique_ptr<platform::Port> MakeRecording(std::shared_ptr<emulator::RemoteUnit> unit,
                                              std::uint16_t base, bool record,
                                              RecordingPort*& raw) {
    auto emulated = std::make_unique<emulator::EmulatedPort>(unit, base);
    if (!record) {
        return emulated;
    }
    auto port = std::make_unique<RecordingPort>(std::move(emulated));
    raw = port.get();
    return port;
}
} // namespace

EmulatedUnitFixture::EmulatedUnitFixture(std::uint16_t base, bool record, Lend lend)
    : unit(std::make_shared<emulator::RemoteUnit>()),
      machine_(std::make_unique<platform::Machine>(
          MakeRecording(unit, base, record, recorder_),
          [this](std::uint32_t ms) {
              pauses.push_back(ms);
              if (recorder_) {
                  recorder_->MarkPause(ms);
              }
              if (onPause) {
                  onPause(ms);
              }
          },
          [this](const platform::DeviceOpenRequest& request) {
              if (opener) {
                  opener(request);
              } else {
                  platform::SystemOpenDevice(request);
              }
          })) {
    if (lend == Lend::ForTheScope) {
        lent_.emplace(*machine_);
    }
}

} // namespace zembrit::test
