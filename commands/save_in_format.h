// Saving a block read from the remote unit into a file of one of the block
// formats, written whole or not at all.
#pragma once

#include "blockfile/block_format.h"
#include "platform/files/output_file.h"

#include <cstdint>
#include <span>

namespace zembrit::commands {

// Writes `bytes`, read from remote address `address` on, into `file` in
// `format` and puts the file in place. The file is opened (and so checked)
// by the caller, before the exchange that gives the bytes.
void SaveBlock(platform::OutputFile& file, blockfile::BlockFormat format, std::uint16_t address,
               std::span<const std::uint8_t> bytes);

} // namespace zembrit::commands
