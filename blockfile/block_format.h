// The kinds of block file, and how a file name or a format name picks one.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zembrit::blockfile {

enum class BlockFormat {
    Binary,   // "bin": the raw bytes in address order, no address
    IntelHex, // "ihex": Intel HEX, at the block's addresses
    SRecords, // "srec": Motorola S-records, at the block's addresses
    HexDump,  // "dump": the hex dump the tool prints
};

// The names that --format takes, as the help shows them.
inline constexpr std::string_view kFormatNames = "bin|ihex|srec|dump";

// By the file name's extension, in any case: .bin; .hex; .srec, .s19, .s28,
// .s37; .txt. Nothing for another extension or none.
std::optional<BlockFormat> FormatFromExtension(const std::filesystem::path& file);

// By name: bin, ihex, srec, dump. Nothing for another name.
std::optional<BlockFormat> FormatFromName(std::string_view name);

std::string_view FormatName(BlockFormat format);

// The format of a file: the one named if any, else the one its extension
// gives, else raw bytes.
BlockFormat FormatOf(const std::filesystem::path& file, std::optional<BlockFormat> named);

} // namespace zembrit::blockfile
