// Texts of the port-access failures, shared by the backends that reach the
// hardware. They state the facts (the ports, the means, the reason); the
// front ends add the way out (app/port_advice.h).
#pragma once

#include "platform/exception.h"
#include "platform/ports/port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrit::platform {

// Why no port can have its base above 0xFFFD.
inline constexpr std::string_view kRegistersDoNotFit = "the registers do not fit below 0x10000";

// An I/O address as "0x378".
std::string PortText(unsigned address);

// The registers of a port at `base`, as "0x378-0x37A" (three), or "0x77A"
// (one).
std::string PortRangeText(std::uint16_t base, unsigned registers = kPortRegisters);

// The error of a backend that could not take permission for the ports at
// `base`: `means` says how it tried ("ioperm", "/dev/port"), `reason` why it
// failed (the errno text).
std::string AccessRefusedText(std::uint16_t base, const std::string& means,
                              const std::string& reason, unsigned registers = kPortRegisters);

// The kind of refusal an errno of ioperm or of opening /dev/port stands for.
PortRefusal RefusalOf(int error);

// The error of an access to an address outside the registers opened.
std::string OutsideRangeText(std::uint16_t address, std::uint16_t base,
                             unsigned registers = kPortRegisters);

// The errno text of `error`.
std::string ErrnoText(int error);

} // namespace zembrit::platform
