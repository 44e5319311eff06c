/*
 * Builds the wording of port-access failures from addresses, register counts and errno values, and
 * sorts those errno values into kinds of refusal that callers can act on without parsing text.
 */
#include "platform/ports/port_failure_text.h"

#include "platform/hex_text.h"

#include <cerrno>
#include <cstring>

namespace zembrit::platform {

std::string PortText(unsigned address) {
    return "0x" + HexText(address);
}

std::string PortRangeText(std::uint16_t base, unsigned registers) {
    if (registers == 1) {
        return PortText(base);
    }
    // The end is inclusive, hence the minus 1: 0x378 with three registers ends at 0x37A. A count
    // of 0 would give an end below the base.
    return PortText(base) + "-" + PortText(static_cast<unsigned>(base) + registers - 1);
}

std::string AccessRefusedText(std::uint16_t base, const std::string& means,
                              const std::string& reason, unsigned registers) {
    return std::string(registers == 1 ? "No access to the I/O port "
                                      : "No access to the I/O ports ") +
           PortRangeText(base, registers) + " (" + means + "): " + reason;
}

PortRefusal RefusalOf(int error) {
    switch (error) {
    case EPERM:
    case EACCES:
        return PortRefusal::NotPermitted;
    case ENOSYS:
        return PortRefusal::NoKernelSupport;
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return PortRefusal::NoDevice;
    default:
        return PortRefusal::Other;
    }
}

std::string OutsideRangeText(std::uint16_t address, std::uint16_t base, unsigned registers) {
    return "The I/O port " + PortText(address) + " lies outside the ports opened, " +
           PortRangeText(base, registers);
}

// The text is copied into a string at once, as a later strerror call may reuse its buffer.
std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace zembrit::platform
