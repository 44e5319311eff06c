// Comparing the bytes a file holds with the remote unit's memory.
#pragma once

#include "blockfile/byte_runs.h"
#include "blockfile/compare_with_unit.h"
#include "platform/machine.h"

namespace zembrit::commands {

// Reads from the remote unit on `machine` the addresses that `file` holds, in
// as few exchanges as the runs allow, and lists every byte that differs.
// Raises what the exchanges raise.
blockfile::Comparison CompareWithUnit(platform::Machine& machine, const blockfile::ByteRuns& file);

} // namespace zembrit::commands
