// Texts of the port-access failures, shared by the backends that reach the
// hardware: they name the ports, the reason and the way out.
#pragma once

#include <cstdint>
#include <string>

namespace zembrit::platform {

// A parallel port has three registers from its base on; the highest base
// whose registers still fit below 0x10000.
inline constexpr unsigned kPortRegisters = 3;
inline constexpr unsigned kHighestPortBase = 0xFFFF - (kPortRegisters - 1);

// True when `address` is one of the three registers at `base`.
inline bool IsPortRegister(std::uint16_t address, std::uint16_t base) {
    return address >= base && static_cast<unsigned>(address - base) < kPortRegisters;
}

// An I/O address as "0x378".
std::string PortText(unsigned address);

// The three registers of a port at `base`, as "0x378-0x37A".
std::string PortRangeText(std::uint16_t base);

// The error of a backend that could not take permission for the ports at
// `base`: `means` says how it tried ("ioperm", "/dev/port"), `reason` why it
// failed (the errno text).
std::string AccessRefusedText(std::uint16_t base, const std::string& means,
                              const std::string& reason);

// The error of an access to an address outside the three registers.
std::string OutsideRangeText(std::uint16_t address, std::uint16_t base);

// The errno text of `error`.
std::string ErrnoText(int error);

} // namespace zembrit::platform
