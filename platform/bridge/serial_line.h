// A serial line to a device (a USB-serial board): raw bytes, 8 data bits, no
// parity, one stop bit, no flow control, at a given speed. Linux: termios on
// the device's file; Windows: the comm API on "\\.\COMn".
//
// The bridge port (platform/bridge/bridge_port.h) talks through this interface, so
// that tests can put a scripted peer behind it.
#pragma once

#include "platform/exception.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zembrit::platform {

// The line failed: the device went away, a read or a write was refused.
class ESerialLine : public EPortAccess {
public:
    using EPortAccess::EPortAccess;
};

class SerialLine {
public:
    virtual ~SerialLine() = default;
    SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // The device as the user named it ("/dev/ttyUSB0", "COM3").
    virtual const std::string& Device() const = 0;
    // Writes every byte of `bytes`; raises ESerialLine when it cannot.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // Reads what has arrived, up to bytes.size() bytes, waiting at most
    // `timeout` for the first one; returns how many were read, 0 when none
    // came in time. Raises ESerialLine when the line failed.
    virtual std::size_t Read(std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout) = 0;
    // Drops whatever has arrived and was not read yet.
    virtual void Discard() = 0;
};

// Opens `device` at `baud` (raw, 8N1). Raises ESerialLine, naming the device
// and the reason, when it cannot. On Windows "COM3" and "\\.\COM3" name the
// same port.
std::unique_ptr<SerialLine> OpenSerialLine(const std::string& device, unsigned long baud);

} // namespace zembrit::platform
