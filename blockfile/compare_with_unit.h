// Comparing the bytes a file holds with the remote unit's memory.
#pragma once

#include "blockfile/byte_changes.h"
#include "blockfile/byte_runs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zembrit::blockfile {

// Reads `length` bytes of the remote unit's memory from `address` on (the
// unit's addresses wrap at 64 KiB) and returns them in address order.
using UnitReader =
    std::function<std::vector<std::uint8_t>(std::uint16_t address, std::uint16_t length)>;

// Runs closer than this many bytes are read in one exchange: each exchange
// costs the protocol's pause of half a second, far more than a few thousand
// bytes more on the cable.
inline constexpr std::uint64_t kJoinGap = 4096;

struct Comparison {
    std::size_t compared = 0;            // the file's bytes
    std::vector<ByteChange> differences; // before: the file's byte, after: the unit's
};

// Reads from the unit the addresses that `file` holds, each at its address
// modulo 64 KiB, in as few exchanges as the runs allow (at most 65535 bytes
// each, runs less than kJoinGap apart together), and lists every byte that
// differs, in address order, under the file's address. Whatever `read`
// raises passes unchanged.
Comparison CompareWithUnit(const ByteRuns& file, const UnitReader& read);

} // namespace zembrit::blockfile
