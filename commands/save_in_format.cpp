/*
 * Encodes the block completely in memory and then hands it to Commit in one call, so an exception
 * while encoding leaves Commit uncalled.
 */
#include "commands/save_in_format.h"

#include "blockfile/block_file.h"

#include <string>

namespace zembrit::commands {

void SaveBlock(platform::OutputFile& file, blockfile::BlockFormat format, std::uint16_t address,
               std::span<const std::uint8_t> bytes) {
    const std::string contents = blockfile::EncodeBlock(format, address, bytes);
    file.Commit({reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
}

} // namespace zembrit::commands
