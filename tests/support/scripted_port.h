// Test stand-ins for the machine: a port that records every access and
// answers reads from a script, a recorder that wraps another port, and an
// emulated unit installed as the machine's port.
#pragma once

#include "emulator/emulated_port.h"
#include "platform/machine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace zembrit::test {

struct Access {
    enum Kind { Read, Write, Pause } kind;
    std::uint16_t address;
    std::uint8_t value; // the value read or written
    bool operator==(const Access&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Access& access);

inline Access R(std::uint16_t address, std::uint8_t value) {
    return {Access::Read, address, value};
}
inline Access W(std::uint16_t address, std::uint8_t value) {
    return {Access::Write, address, value};
}

// A port that records every access. Reads are answered by `reader`, which
// sees the address and the port's log so far; without one, reads give 0. An
// address outside the three registers is refused, as every port refuses it,
// and not recorded.
class ScriptedPort : public platform::Port {
public:
    using Reader = std::function<std::uint8_t(std::uint16_t address, const ScriptedPort&)>;

    explicit ScriptedPort(Reader reader = {}, std::uint16_t base = platform::kDefaultPortBase)
        : Port(base), reader_(std::move(reader)) {}
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

    const std::vector<Access>& Log() const { return log_; }
    // The last value written to `address`, or `fallback` if none was.
    std::uint8_t LastWritten(std::uint16_t address, std::uint8_t fallback = 0) const;
    std::size_t ReadsOf(std::uint16_t address) const;

private:
    void Check(std::uint16_t address) const;

    Reader reader_;
    std::vector<Access> log_;
    std::map<std::uint16_t, std::uint8_t> lastWritten_;
    std::map<std::uint16_t, std::size_t> reads_;
};

// A port that passes every access on to another port and records it, with
// the pauses of the command protocol as markers in the same log
// (an Access of kind Pause carries the milliseconds in `address`).
class RecordingPort : public platform::PortDecorator {
public:
    using PortDecorator::PortDecorator;
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;
    void MarkPause(std::uint32_t milliseconds);

    const std::vector<Access>& Log() const { return log_; }
    // The bytes that went out on the data lines at each strobe edge.
    std::vector<std::uint8_t> StrobedBytes(std::uint16_t base) const;

private:
    std::vector<Access> log_;
};

// Installs a machine with a scripted port (and pauses that do not sleep) for
// the life of the object; `port` stays valid.
class ScriptedPortFixture {
public:
    explicit ScriptedPortFixture(ScriptedPort::Reader reader = {},
                                 std::uint16_t base = platform::kDefaultPortBase);
    ScriptedPort& port() { return *port_; }
    platform::Machine& machine() { return scope_.Get(); }

private:
    ScriptedPort* port_ = nullptr;
    platform::ScopedMachine scope_;
};

// Whether a fixture's machine is also installed as the process's chosen
// one (for the code that takes its machine from there: the nullary Create
// of TRemote64 and TTalk64), or only handed to the code under test.
enum class Lend { ForTheScope, Never };

// A machine with an emulated remote unit at `base`, a pause recorder (so no
// test sleeps) and a device opener that tests may replace; installed for the
// life of the object unless `lend` is Lend::Never.
class EmulatedUnitFixture {
public:
    // With `record` off, accesses go straight to the unit (for tests that
    // run millions of them); recorder() is then not available.
    explicit EmulatedUnitFixture(std::uint16_t base = platform::kDefaultPortBase,
                                 bool record = true, Lend lend = Lend::ForTheScope);
    explicit EmulatedUnitFixture(Lend lend)
        : EmulatedUnitFixture(platform::kDefaultPortBase, true, lend) {}
    std::shared_ptr<emulator::RemoteUnit> unit;
    std::vector<std::uint32_t> pauses;
    // Called at each pause after it is recorded, when set.
    platform::PauseHandler onPause;
    // Opens the port-access device in place of the system's, when set.
    platform::DeviceOpener opener;
    // Every access and pause, in order.
    RecordingPort& recorder() const { return *recorder_; }
    platform::Machine& machine() { return *machine_; }

private:
    RecordingPort* recorder_ = nullptr;
    std::unique_ptr<platform::Machine> machine_;
    std::optional<platform::ScopedMachine> lent_;
};

} // namespace zembrit::test
