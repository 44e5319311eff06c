// The commands of the command-line tool, each one exchange with the remote
// unit through a fresh TRemote64 on the installed port.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zembrit::cli {

// The remote screen's cells (24 x 11): a fill covers it exactly from 0, 0.
inline constexpr std::size_t kFillLength = 264;
// The buffer a read goes into; every 16-bit length fits it.
inline constexpr std::size_t kReadBufferSize = 65535;

// Create, Reset, PrintAt(text, x, y), release.
void PrintText(std::string_view text, std::uint8_t x, std::uint8_t y);

// Create, Reset, PrintAt(kFillLength copies of `character`, 0, 0), release.
void FillScreen(std::uint8_t character);

// Create, Reset, ReadMemory into a buffer of kReadBufferSize bytes, release.
// Returns the `length` bytes read, in address order.
std::vector<std::uint8_t> FetchBlock(std::uint16_t address, std::uint16_t length);

// Create, EnableNTPortAccess, release. Touches no port.
void EnableNtPortAccess();

} // namespace zembrit::cli
