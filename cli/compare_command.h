// zembrit-cli compare ADDRESS FILE [--format bin|ihex|srec]
//
// Reads from the remote unit the addresses that FILE holds and prints one line
// per byte that differs ("00C004  file 41  unit 42"), then a summary. A raw
// file (.bin, or any extension without a format of its own) holds bytes from
// ADDRESS on. An Intel HEX or S-record file holds its own addresses; ADDRESS
// must then be where the file begins (its lowest address, low 16 bits), so a
// mistyped address is refused rather than ignored. File addresses past 0xFFFF
// are the unit's addresses modulo 64 KiB, as its addresses wrap. The file is
// read after the port is opened and privileges dropped, and only as far as it
// can be a block of the unit: one with more than 64 KiB of data, an endless
// device or pipe, or an Intel HEX or S-record file without its closing record
// is refused (see blockfile/block_decoder.h).
//
// Exit status: 0 all bytes agree, kExitDiffers (6) some differ, 1 the exchange
// failed, 2 a bad command line or a FILE that cannot be read or is no valid
// file of its format (or a hex dump, which is not read back).
#pragma once

#include "cli/command.h"

#include <memory>

namespace zembrit::cli {

std::unique_ptr<Command> MakeCompareCommand();

} // namespace zembrit::cli
