// A hex dump of a block: per line the offset (four hex digits), up to 16
// bytes in address order, then their printable characters ('.' for others).
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace zembrit::cli {

void WriteHexDump(std::ostream& out, std::span<const std::uint8_t> block);

} // namespace zembrit::cli
