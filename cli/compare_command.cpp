#include "cli/compare_command.h"

#include "blockfile/block_file.h"
#include "blockfile/compare_with_unit.h"
#include "blockfile/errors.h"
#include "cli/format_option.h"
#include "cli/number_arguments.h"
#include "cli/run_cli.h"
#include "commands/compare.h"
#include "memblock/cell_text.h"

namespace zembrit::cli {

namespace {

std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Refuses a file with addresses of its own that does not begin at `address`.
void CheckBeginsAt(const blockfile::ByteRuns& runs, std::uint16_t address,
                   const std::string& file) {
    if (runs.empty() || (runs.front().address & 0xFFFF) == address) {
        return;
    }
    CellTextBuffer begins, given;
    throw blockfile::EBlockFile(
        "Cannot compare " + file + " at " + std::string(RowLabelText(address, given)) +
        ": it holds its own addresses and begins at " +
        std::string(RowLabelText(runs.front().address, begins)) + "; give that ADDRESS");
}

} // namespace

void AddCompareCommand(CLI::App& app, CompareTexts& texts) {
    auto* compare = app.add_subcommand(
        "compare", "Compare FILE with the remote unit's memory: one line per differing byte, "
                   "then a summary; exit status 6 when any byte differs");
    compare
        ->add_option("ADDRESS", texts.address,
                     "Where a raw FILE begins; for an Intel HEX or S-record FILE, the "
                     "address it begins at")
        ->type_name("N")
        ->required();
    compare->add_option("FILE", texts.file, "A .bin, .hex, .srec or .s19 file")->required();
    AddFormatOption(*compare, texts.format,
                    "Read FILE as bin, ihex or srec, whatever its extension (default: by the "
                    "extension; raw bytes for an unknown one)");
}

StatusCommand ResolveCompare(const CompareTexts& texts) {
    const std::uint16_t address = Low16(texts.address);
    const auto format = blockfile::FormatOf(texts.file, NamedFormat(texts.format));
    return [address, format, file = texts.file](std::ostream& out, std::ostream&) {
        const auto runs = blockfile::ReadBlockFile(file, format, address);
        if (format != blockfile::BlockFormat::Binary) {
            CheckBeginsAt(runs, address, file);
        }
        const auto result = commands::CompareWithUnit(runs);
        CellTextBuffer label, before, after;
        for (const auto& d : result.differences) {
            out << RowLabelText(d.address, label) << "  file " << HexByteText(d.before, before)
                << "  unit " << HexByteText(d.after, after) << '\n';
        }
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

} // namespace zembrit::cli
