/*
 * Builds the texts of port-access failures by plain concatenation, the longer ones from the
 * address and range texts.
 */
#include "platform/port_access.h"

#include <cstdio>
#include <cstring>

namespace zembrit::platform {

std::string PortText(unsigned address) {
    // "0x", eight digits of a 32-bit value and the closing zero take 11 characters.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", address);
    return text;
}

std::string PortRangeText(std::uint16_t base) {
    // The sum is wider than 16 bits, so it does not wrap: 888 gives "0x378-0x37A".
    return PortText(base) + "-" + PortText(static_cast<unsigned>(base) + 2);
}

std::string AccessRefusedText(std::uint16_t base, const std::string& means,
                              const std::string& reason) {
    return "No access to the I/O ports " + PortRangeText(base) + " (" + means + "): " + reason +
           "; run as root, give the program the capability with `setcap cap_sys_rawio+ep`, "
           "or use `--port emulated`";
}

std::string OutsideRangeText(std::uint16_t address, std::uint16_t base) {
    return "The I/O port " + PortText(address) + " lies outside the ports opened, " +
           PortRangeText(base);
}

std::string ErrnoText(int error) {
    // Copied into a string, since strerror may reuse its buffer.
    return std::strerror(error);
}

} // namespace zembrit::platform
