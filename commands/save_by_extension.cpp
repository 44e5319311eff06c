#include "commands/save_by_extension.h"

#include "blockfile/block_format.h"
#include "commands/save_in_format.h"
#include "platform/output_file.h"

#include <optional>

namespace zembrit::commands::workbench {

void SaveBlockFile(const std::filesystem::path& file, std::uint16_t address,
                   std::span<const std::uint8_t> bytes) {
    // The tool's --output rule and writer: the extension picks the format.
    platform::OutputFile output(file);
    SaveBlock(output, blockfile::FormatOf(file, std::nullopt), address, bytes);
}

} // namespace zembrit::commands::workbench
