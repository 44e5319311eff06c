// A block in a file of any of the formats, and the bytes a file holds.
#pragma once

#include "blockfile/block_format.h"
#include "blockfile/byte_runs.h"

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
// reason when the contents are no valid file of the format, and for a hex
// dump, which is written only.
ByteRuns DecodeBlock(BlockFormat format, std::string_view contents, std::uint32_t address);

// Reads `file` and decodes it as above. Raises EBlockFile "Cannot read FILE:
// reason" when it cannot be read or decoded.
ByteRuns ReadBlockFile(const std::filesystem::path& file, BlockFormat format,
                       std::uint32_t address);

} // namespace zembrit::blockfile
