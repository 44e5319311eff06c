// Whether a port backend may touch the registers at its base (three, or the
// one of an ECR): decided once, when the backend is made, and checked before
// every access. A refusal keeps its message and kind, which every later
// access raises as EPortAccess; an address outside those registers is
// refused too. The backends that
// reach the hardware (the port instructions, /dev/port) are PermittedPorts.
#pragma once

#include "platform/exception.h"
#include "platform/ports/port.h"

#include <cstdint>
#include <string>

namespace zembrit::platform {

class PortPermission {
public:
    // Granted, unless the `registers` at `base` do not fit below 0x10000:
    // then refused at once, the message naming `means` ("port instructions",
    // "/dev/port").
    PortPermission(std::uint16_t base, const std::string& means,
                   unsigned registers = kPortRegisters);

    // Refuses every access from now on with `message`.
    void Refuse(std::string message, PortRefusal refusal);

    bool Granted() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    PortRefusal Refusal() const { return refusal_; }

    // Raises EPortAccess when permission was refused or `address` is not one
    // of the registers.
    void Check(std::uint16_t address) const;

private:
    std::uint16_t base_;
    unsigned registers_;
    std::string error_;
    PortRefusal refusal_ = PortRefusal::Other;
};

// A port backend that holds its permission: what it tells about a refusal.
// The backend refuses through Permission() while it is made and checks every
// access there. Like every port it cannot be copied.
class PermittedPort : public Port {
public:
    // True when the backend may touch its registers.
    bool Usable() const { return permission_.Granted(); }
    // The message every access raises (with Refusal()) when it may not.
    const std::string& Error() const { return permission_.Error(); }
    PortRefusal Refusal() const { return permission_.Refusal(); }

protected:
    PermittedPort(std::uint16_t base, const std::string& means, unsigned registers)
        : Port(base, registers), permission_(base, means, registers) {}

    PortPermission& Permission() { return permission_; }
    const PortPermission& Permission() const { return permission_; }

private:
    PortPermission permission_;
};

} // namespace zembrit::platform
