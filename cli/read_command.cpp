#include "cli/read_command.h"

#include "app/exit_status.h"
#include "blockfile/block_file.h"
#include "blockfile/hex_dump.h"
#include "cli/block_view.h"
#include "cli/format_option.h"
#include "cli/number_arguments.h"
#include "commands/fetch.h"
#include "commands/save_in_format.h"
#include "memblock/mem_block.h"
#include "platform/files/output_file.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::cli {

namespace {

class ReadCommand : public Command {
public:
    std::string Name() const override { return "read"; }
    std::string Description() const override {
        return "Read LENGTH bytes of the remote unit's memory from ADDRESS on: a hex dump to "
               "standard output, or with --output FILE a file in the format of its extension";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("ADDRESS", address_, "Start address")->type_name("N")->required();
        command.add_option("LENGTH", length_, "Number of bytes")->type_name("N")->required();
        command
            .add_option("-o,--output", output_,
                        "Write the block to FILE (whole or not at all): .hex Intel HEX, .srec or "
                        ".s19 S-records, .txt the hex dump, anything else the raw bytes")
            ->type_name("FILE");
        auto* format = AddFormatOption(command, format_,
                                       "Write the block as bin (raw bytes), ihex (Intel HEX), srec "
                                       "(S-records) or dump (hex dump), to FILE or to standard "
                                       "output, whatever the extension");
        std::string mostBytes = "at most ";
        mostBytes += std::to_string(TMemBlock::DataSize);
        mostBytes += " bytes)";
        std::string gridText = "Print what the window's hex and character grids show "
                               "(bytes of each pair swapped; ";
        gridText += mostBytes;
        std::string textViewText = "Print the block's printable characters as the window's "
                                   "text page shows them (";
        textViewText += mostBytes;
        auto* grid = command.add_flag("--grid", grid_, gridText);
        auto* textView = command.add_flag("--text", textView_, textViewText);
        // excludes looks the other option up by name, so --output has to be added before this
        // line. The exclusion works in both directions.
        grid->excludes("--output");
        textView->excludes("--output");
        grid->excludes(textView);
        format->excludes(grid);
        format->excludes(textView);
    }

    PreparedRun Prepare(const CLI::App& command, const CommandContext& context) override {
        // Only the low 16 bits count: 65536 becomes 0 and 65537 becomes 1. A number that cannot be
        // converted fails here, before the port is opened.
        const std::uint16_t address = Low16(address_);
        const std::uint16_t length = Low16(length_);
        // The two flags exclude each other, so grid alone tells the lambda which view to print;
        // false means the text view.
        if (grid_ || textView_) {
            return [address, length, grid = grid_](platform::Machine& machine, std::ostream& out,
                                                   std::ostream&) {
                auto block = FetchIntoBlock(machine, address, length);
                if (grid) {
                    WriteGridView(out, *block);
                } else {
                    WriteTextView(out, *block);
                }
                return kExitSuccess;
            };
        }
        // The presence of the option decides, not its text.
        const bool toFile = command.count("--output") > 0;
        // Holds nothing without --format: standard output then gets the hex dump, and for a file
        // FormatOf is left with the file name to go by.
        const auto named = NamedFormat(format_);
        return [=, output = output_, temporary = context.temporary](
                   platform::Machine& machine, std::ostream& out, std::ostream&) {
            if (!toFile) {
                const auto bytes = commands::ReadBytes(machine, address, length);
                if (named) {
                    out << blockfile::EncodeBlock(*named, address, bytes);
                } else {
                    blockfile::WriteHexDump(out, address, bytes);
                }
                return kExitSuccess;
            }
            // Checked and opened before the exchange, so a target that
            // cannot be written fails before any traffic.
            platform::OutputFile file(output, temporary);
            // ReadBytes is an argument of this call, so the whole block has arrived before
            // SaveBlock begins; when the exchange fails, SaveBlock does not run.
            commands::SaveBlock(file, blockfile::FormatOf(output, named), address,
                                commands::ReadBytes(machine, address, length));
            return kExitSuccess;
        };
    }

private:
    // The numbers stay text here because Prepare converts them by the tool's own number rule,
    // which knows the "$" form, and not by that of CLI11.
    std::string address_, length_, output_, format_;
    bool grid_ = false;
    bool textView_ = false;
};

} // namespace

std::unique_ptr<Command> MakeReadCommand() {
    return std::make_unique<ReadCommand>();
}

} // namespace zembrit::cli
