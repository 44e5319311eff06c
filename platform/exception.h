// The base of every exception the program raises: it carries a message text,
// which the window shows in its error box and the command-line tool prints.
#pragma once

#include <exception>
#include <string>

namespace zembrit {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// Why a port may not be used; the front ends pick the way out by it.
enum class PortRefusal {
    Other,                // an address outside the port, a failed transfer, another thread
    NotPermitted,         // the system refused the permission (EPERM, EACCES)
    NoKernelSupport,      // the kernel has no I/O-port access at all (ioperm: ENOSYS)
    NoDevice,             // the device does not exist here (no /dev/port)
    NoPortInstructions,   // the machine has no x86 port instructions
    WindowsDriver,        // Windows refused a port instruction: no port-access driver open
    NoIoPermissionDriver, // ... and none can open them here (64-bit Windows, Memory Integrity)
    InpOutMissing,        // no InpOut DLL where it is looked for, or one without its functions
    InpOutDriverClosed,   // the InpOut DLL is there, but its driver is not open
    InpOutDriverKeptOut,  // ... and Windows keeps it out (Memory Integrity, blocklist, disabled)
};

// A port that the process may not use (no permission, no such device). The
// message states the facts: the ports, the means and the reason.
class EPortAccess : public Exception {
public:
    explicit EPortAccess(std::string message, PortRefusal reason = PortRefusal::Other)
        : Exception(std::move(message)), reason_(reason) {}
    PortRefusal Reason() const noexcept { return reason_; }

private:
    PortRefusal reason_;
};

} // namespace zembrit
