// zembrit-cli watch ADDRESS LENGTH [--interval SECONDS] [--count N]
//                                  [--stop-on-error]
//
// Reads the block again and again (each read includes the protocol's pause of
// 500 ms), waiting SECONDS (default 1, down to the millisecond, 0 for none)
// after each read, and prints with the local time of day only what changed:
//
//   14:02:07.418  read 16 bytes from 000100
//   14:02:09.020  000104  was 41  now 42
//
// It ends after N reads, or at Ctrl+C (after the read under way), with a
// summary ("5 reads, 1 failed, 3 changes") and status 0. A read that fails is
// reported on standard error and the watch goes on, comparing the next read
// with the last good one; with --stop-on-error it ends there with status 1.
// The first write to standard output that fails ends it, with the write
// error.
#pragma once

#include "cli/command.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zembrit::cli {

// Its numbers are converted before the port is opened: EConvertError for a
// bad number, CLI::ValidationError for a count below 1.
std::unique_ptr<Command> MakeWatchCommand();

// SECONDS as milliseconds: decimal digits, optionally a point and up to
// three more; at most 4294967.295. Raises EConvertError otherwise.
std::uint32_t SecondsToMilliseconds(const std::string& text);

} // namespace zembrit::cli
