// Test stand-ins for the machine: a port that records every access and
// answers reads from a script, and an emulated unit installed as the port.
#pragma once

#include "emulator/emulated_port.h"
#include "platform/pause.h"
#include "platform/port.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
// sees the address and the port's log so far; without one, reads give 0.
class ScriptedPort : public platform::Port {
public:
    using Reader = std::function<std::uint8_t(std::uint16_t address, const ScriptedPort&)>;

    explicit ScriptedPort(Reader reader = {}) : reader_(std::move(reader)) {}
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

    const std::vector<Access>& Log() const { return log_; }
    // The last value written to `address`, or `fallback` if none was.
    std::uint8_t LastWritten(std::uint16_t address, std::uint8_t fallback = 0) const;
    std::size_t ReadsOf(std::uint16_t address) const;

private:
    Reader reader_;
    std::vector<Access> log_;
    std::map<std::uint16_t, std::uint8_t> lastWritten_;
    std::map<std::uint16_t, std::size_t> reads_;
};

// A port that passes every access on to another port and records it, with
// the pauses of the command protocol as markers in the same log
// (an Access of kind Pause carries the milliseconds in `address`).
class RecordingPort : public platform::Port {
public:
    explicit RecordingPort(std::unique_ptr<platform::Port> inner) : inner_(std::move(inner)) {}
    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;
    void MarkPause(std::uint32_t milliseconds);

    const std::vector<Access>& Log() const { return log_; }
    // The bytes that went out on the data lines at each strobe edge.
    std::vector<std::uint8_t> StrobedBytes(std::uint16_t base) const;

private:
    std::unique_ptr<platform::Port> inner_;
    std::vector<Access> log_;
};

// Installs a scripted port for the life of the object; `port` stays valid.
class ScriptedPortFixture {
public:
    explicit ScriptedPortFixture(ScriptedPort::Reader reader = {});
    ScriptedPort& port() { return *port_; }

private:
    ScriptedPort* port_ = nullptr;
    platform::ScopedPort scope_;
};

// Installs an emulated remote unit at the default base and a pause recorder,
// so no test sleeps.
class EmulatedUnitFixture {
public:
    explicit EmulatedUnitFixture(std::uint16_t base = 888);
    std::shared_ptr<emulator::RemoteUnit> unit;
    std::vector<std::uint32_t> pauses;
    // Every access and pause, in order.
    RecordingPort& recorder() const { return *recorder_; }

private:
    RecordingPort* recorder_ = nullptr;
    platform::ScopedPort scope_;
    platform::ScopedPauseHandler pause_;
};

} // namespace zembrit::test
