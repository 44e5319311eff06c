// The hex dump that zembrit-cli prints and that a ".txt" file holds: per line
// the remote address of its first byte (as a row label: upper-case hex, at
// least six digits, not reduced to 16 bits), up to 16 bytes in address order
// as hex pairs, then their printable characters ('.' for every other byte).
//
//   00C000  52 45 53 49 44 45 4E 54 20 43 4F 4D 4D 41 4E 44  RESIDENT COMMAND
//
// An empty block gives no line.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace zembrit::blockfile {

void WriteHexDump(std::ostream& out, std::uint32_t address, std::span<const std::uint8_t> bytes);

std::string HexDumpText(std::uint32_t address, std::span<const std::uint8_t> bytes);

} // namespace zembrit::blockfile
