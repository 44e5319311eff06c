/*
 * Turns addresses and errno values into the texts of port-access failures, and sorts an errno into
 * the kind of refusal a caller can branch on.
 */
#include "platform/port_failure_text.h"

#include "platform/hex_text.h"

#include <cerrno>
#include <cstring>

namespace zembrit::platform {

std::string PortText(unsigned address) {
    return "0x" + HexText(address);
}

std::string PortRangeText(std::uint16_t base) {
    // The last register is base + 2, so 888 gives "0x378-0x37A".
    return PortText(base) + "-" + PortText(static_cast<unsigned>(base) + kPortRegisters - 1);
}

std::string AccessRefusedText(std::uint16_t base, const std::string& means,
                              const std::string& reason) {
    return "No access to the I/O ports " + PortRangeText(base) + " (" + means + "): " + reason;
}

PortRefusal RefusalOf(int error) {
    switch (error) {
    // A missing privilege gives EPERM, the file permissions of a device give EACCES; both mean the
    // same to the caller.
    case EPERM:
    case EACCES:
        return PortRefusal::NotPermitted;
    case ENOSYS:
        return PortRefusal::NoKernelSupport;
    // ENOENT means the path is missing, the other two that no device answers behind it.
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return PortRefusal::NoDevice;
    default:
        return PortRefusal::Other;
    }
}

std::string OutsideRangeText(std::uint16_t address, std::uint16_t base) {
    return "The I/O port " + PortText(address) + " lies outside the ports opened, " +
           PortRangeText(base);
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace zembrit::platform
