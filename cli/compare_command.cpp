/*
 * Compares a block file with the unit's memory and reports the bytes that differ. Prepare converts
 * the address and settles the format before the port is opened; the function it returns then reads
 * the file, checks where it begins if the format carries addresses, and has its runs compared with
 * the unit. The list of differences decides both the summary and the exit status.
 */
#include "cli/compare_command.h"

#include "app/exit_status.h"
#include "blockfile/block_file.h"
#include "blockfile/compare_with_unit.h"
#include "blockfile/errors.h"
#include "cli/format_option.h"
#include "cli/number_arguments.h"
#include "cli/run_cli.h"
#include "commands/compare.h"
#include "memblock/cell_format.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::cli {

namespace {

// Adds the plural s for every number but one: 0 gives "0 bytes", 1 gives "1 byte".
std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Refuses a file with addresses of its own that does not begin at `address`.
void CheckBeginsAt(const blockfile::ByteRuns& runs, std::uint16_t address,
                   const std::string& file) {
    // Only the low 16 bits are compared, so a file that begins at 0x1C004 is accepted at 0xC004.
    // The first run stands for the beginning of the file, which needs the runs in address order. A
    // file without data has no beginning and passes.
    if (runs.empty() || (runs.front().address & 0xFFFF) == address) {
        return;
    }
    // Each label gets its own buffer, so the two calls in one expression cannot overwrite each
    // other's text, whichever runs first.
    CellTextBuffer begins, given;
    throw blockfile::EBlockFile(
        "Cannot compare " + file + " at " + std::string(RowLabelText(address, given)) +
        ": it holds its own addresses and begins at " +
        std::string(RowLabelText(runs.front().address, begins)) + "; give that ADDRESS");
}

class CompareCommand : public Command {
public:
    std::string Name() const override { return "compare"; }
    std::string Description() const override {
        std::string text = "Compare FILE with the remote unit's memory: one line per differing "
                           "byte, then a summary; exit status ";
        text += std::to_string(kExitDiffers);
        text += " when any byte differs";
        return text;
    }

    void AddOptions(CLI::App& command) override {
        command
            .add_option("ADDRESS", address_,
                        "Where a raw FILE begins; for an Intel HEX or S-record FILE, the "
                        "address it begins at")
            ->type_name("N")
            ->required();
        command.add_option("FILE", file_, "A .bin, .hex, .srec or .s19 file")->required();
        AddFormatOption(command, format_,
                        "Read FILE as bin, ihex or srec, whatever its extension (default: by the "
                        "extension; raw bytes for an unknown one)");
    }

    PreparedRun Prepare(const CLI::App&, const CommandContext&) override;

private:
    std::string address_, file_, format_;
};

PreparedRun CompareCommand::Prepare(const CLI::App&, const CommandContext&) {
    // Converting here rather than in the returned function lets a malformed ADDRESS end as a usage
    // error before the port is opened.
    const std::uint16_t address = Low16(address_);
    const auto format = blockfile::FormatOf(file_, NamedFormat(format_));
    // Everything is captured by value, so the run needs nothing from this command object.
    return [address, format, file = file_](platform::Machine& machine, std::ostream& out,
                                           std::ostream&) {
        const auto runs = blockfile::ReadBlockFile(file, format, address);
        // A raw file has no addresses of its own: its bytes were placed from `address` on, and
        // there is nothing to check.
        if (format != blockfile::BlockFormat::Binary) {
            CheckBeginsAt(runs, address, file);
        }
        const auto result = commands::CompareWithUnit(machine, runs);
        CellTextBuffer label, before, after;
        for (const auto& d : result.differences) {
            // `before` is the file's byte and `after` the unit's; the words in the line rely on
            // that order.
            out << RowLabelText(d.address, label) << "  file " << HexByteText(d.before, before)
                << "  unit " << HexByteText(d.after, after) << '\n';
        }
        // Two differences in 300 bytes give "300 bytes compared, 2 differ". A file without data
        // gives "0 bytes compared, nothing to compare" and still counts as success.
        out << Count(result.compared, "byte") << " compared, ";
        if (result.differences.empty()) {
            out << (result.compared == 0 ? "nothing to compare\n" : "all agree\n");
            return kExitSuccess;
        }
        out << result.differences.size()
            << (result.differences.size() == 1 ? " differs\n" : " differ\n");
        return kExitDiffers;
    };
}

} // namespace

std::unique_ptr<Command> MakeCompareCommand() {
    return std::make_unique<CompareCommand>();
}

} // namespace zembrit::cli
