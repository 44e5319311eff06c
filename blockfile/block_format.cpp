/*
 * Picks a block format from two fixed tables, one of file extensions and one of format names. A
 * format named outright wins over the extension, and a file that matches nothing counts as raw
 * bytes.
 */
#include "blockfile/block_format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zembrit::blockfile {

namespace {

struct Extension {
    std::string_view text;
    BlockFormat format;
};

constexpr Extension kExtensions[] = {
    {".bin", BlockFormat::Binary},    {".hex", BlockFormat::IntelHex},
    {".srec", BlockFormat::SRecords}, {".s19", BlockFormat::SRecords},
    {".s28", BlockFormat::SRecords},  {".s37", BlockFormat::SRecords},
    {".txt", BlockFormat::HexDump},
};

// Searched in both directions, so each format has exactly one row and gets back the name that
// selects it.
constexpr std::pair<std::string_view, BlockFormat> kNames[] = {
    {"bin", BlockFormat::Binary},
    {"ihex", BlockFormat::IntelHex},
    {"srec", BlockFormat::SRecords},
    {"dump", BlockFormat::HexDump},
};

} // namespace

std::optional<BlockFormat> FormatFromExtension(const std::filesystem::path& file) {
    // The extension keeps its dot, as the table entries do: "A.HEX" gives ".HEX", then ".hex".
    std::string extension = file.extension().string();
    // The unsigned char parameter matters, since tolower is undefined for negative values other
    // than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& known : kExtensions) {
        if (extension == known.text) {
            return known.format;
        }
    }
    return std::nullopt;
}

// Unlike extensions, names must match in case: "BIN" finds nothing.
std::optional<BlockFormat> FormatFromName(std::string_view name) {
    for (const auto& [text, format] : kNames) {
        if (name == text) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view FormatName(BlockFormat format) {
    for (const auto& [text, known] : kNames) {
        if (known == format) {
            return text;
        }
    }
    return {};
}

BlockFormat FormatOf(const std::filesystem::path& file, std::optional<BlockFormat> named) {
    if (named) {
        return *named;
    }
    return FormatFromExtension(file).value_or(BlockFormat::Binary);
}

} // namespace zembrit::blockfile
