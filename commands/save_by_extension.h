// Saving the bytes that a window shows to a file, in the format that the file
// name's extension picks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zembrit::commands::workbench {

// Writes `bytes` as the block at remote address `address` on, whole or not at
// all: .bin raw bytes, .hex Intel HEX, .srec and .s19 S-records (also .s28,
// .s37), .txt the tool's hex dump; any other name raw bytes, as the tool's
// --output writes them. Raises the file writer's exception when the file
// cannot be written.
void SaveBlockFile(const std::filesystem::path& file, std::uint16_t address,
                   std::span<const std::uint8_t> bytes);

} // namespace zembrit::commands::workbench
