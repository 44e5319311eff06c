// The one seam between the program and an I/O port.
//
// A port is a byte read and a byte write at a 16-bit I/O address. The program
// holds one process-wide port, chosen once at start-up (emulated remote unit,
// x86 port instructions, /dev/port); tests install their own through the same
// call. Everything above this seam is plain logic.
#pragma once

#include <cstdint>
#include <memory>

namespace zembrit::platform {

class Port {
public:
    virtual ~Port() = default;
    virtual std::uint8_t Read(std::uint16_t address) = 0;
    virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
};

// Installs `port` as the process-wide port and returns the one it replaces
// (null when none was installed).
std::unique_ptr<Port> InstallPort(std::unique_ptr<Port> port);

// The installed port. Raises Exception when no port has been installed.
Port& CurrentPort();

// The I/O address of the data register that new links use. Defaults to 888
// (0x378); a setting picks another base, as PCIe cards sit elsewhere.
std::uint16_t ConfiguredPortBase();
void SetConfiguredPortBase(std::uint16_t base);

// Installs a port for the lifetime of the guard and restores the previous
// port and base afterwards. Meant for tests and tools.
class ScopedPort {
public:
    explicit ScopedPort(std::unique_ptr<Port> port);
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;
    ~ScopedPort();

private:
    std::unique_ptr<Port> previous_;
    std::uint16_t previousBase_;
};

} // namespace zembrit::platform
