#include "ui/workbench/save_block.h"

#include "blockfile/block_format.h"
#include "commands/save_block.h"
#include "platform/output_file.h"

#include <optional>
#include <span>

namespace zembrit::ui {

void SaveBlockFile(const std::filesystem::path& file, const TMemBlock& block) {
    // The tool's --output rule and writer: the extension picks the format.
    platform::OutputFile output(file);
    commands::SaveBlock(output, blockfile::FormatOf(file, std::nullopt), block.Address,
                        std::span(block.Data.data(), block.Length));
}

} // namespace zembrit::ui
