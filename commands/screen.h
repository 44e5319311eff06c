// The commands that write on the remote unit's screen: print a text at a
// position, and fill the whole screen with one character. Each one runs
// through a fresh TRemote64 on the machine it is handed, released on every
// path; an exception passes to the caller unchanged.
#pragma once

#include "commands/value_source.h"
#include "platform/machine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zembrit::commands {

// The remote screen's cells (24 x 11): a fill covers it exactly from 0, 0.
inline constexpr std::size_t FillLength = 264;

// Where a print takes its values from, in the order it reads them.
struct PrintSources {
    ValueSource<std::uint8_t> y;
    ValueSource<std::uint8_t> x;
    ValueSource<std::string> text;
};

// Create, Reset, then y, x and text read in this order, PrintAt(text, x, y),
// release. The link is synchronised before any value is read: with the
// remote unit silent the time-out comes even when a value cannot be read.
void Print(platform::Machine& machine, const PrintSources& sources);

// The same with values at hand: a text too long to print is refused with
// ERangeError before any traffic, then the steps above.
void Print(platform::Machine& machine, std::string_view text, std::uint8_t x, std::uint8_t y);

// Create, then `character` read FillLength times (one character of the text
// each), Reset, PrintAt(the text, 0, 0), release. Every value is read before
// the port is touched: a value that cannot be read leaves the port alone.
void Fill(platform::Machine& machine, const ValueSource<std::uint8_t>& character);

// The same with a character at hand.
void Fill(platform::Machine& machine, std::uint8_t character);

} // namespace zembrit::commands
