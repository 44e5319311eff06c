// A block in a file of any of the formats, and the bytes a file holds.
#pragma once

#include "blockfile/block_format.h"
#include "blockfile/byte_runs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zembrit::blockfile {

// The file's contents for `bytes` at remote address `address` on, in address
// order. The last byte's address must fit 32 bits.
std::string EncodeBlock(BlockFormat format, std::uint32_t address,
                        std::span<const std::uint8_t> bytes);

// The bytes that a file's contents hold: a raw file's bytes at `address` on
// (one run, none when empty), an Intel HEX or S-record file's at their own
// addresses (`address` unused). Raises EBlockFile with the line and the
// reason when the contents are no valid file of the format or no block of
// the unit (see blockfile/block_decoder.h), and for a hex dump, which is
// written only.
ByteRuns DecodeBlock(BlockFormat format, std::string_view contents, std::uint32_t address);

// How much ReadBlockFile reads at a time.
inline constexpr std::size_t kReadPiece = 16384;

// Reads `file` (a regular file, a device or a pipe) and decodes it as above.
// It reads kReadPiece bytes at a time, and never more than one byte past the
// room BlockDecoder leaves, so it stops within a piece of the point where the
// file is refused: a raw file after at most kMostFileBytes + 1 bytes, any
// file after at most kLongestRecordText + 1. Raises EBlockFile "Cannot read
// FILE: reason" when it cannot be read or decoded, and, before reading a
// byte, when the file opened is one a port is reached through
// (platform/ports/port_files.h).
ByteRuns ReadBlockFile(const std::filesystem::path& file, BlockFormat format,
                       std::uint32_t address);

} // namespace zembrit::blockfile
