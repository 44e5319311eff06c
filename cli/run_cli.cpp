#include "cli/run_cli.h"

#include "app/number_rule.h"
#include "app/port_options.h"
#include "app/privileges.h"
#include "blockfile/block_file.h"
#include "blockfile/errors.h"
#include "blockfile/hex_dump.h"
#include "cli/block_view.h"
#include "cli/compare_command.h"
#include "cli/format_option.h"
#include "cli/number_arguments.h"
#include "cli/output_file.h"
#include "cli/save_block.h"
#include "cli/watch_command.h"
#include "commands/fetch.h"
#include "commands/port_access.h"
#include "commands/screen.h"
#include "platform/exception.h"
#include "remote/errors.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zembrit::cli {

namespace {

constexpr char kFooter[] = R"(Numbers (X, Y, CHAR, ADDRESS, LENGTH, --base):
  decimal with an optional sign (-5, +12), or hex after "$" or "0x" ($41, 0x41,
  0XFFFF); leading blanks are skipped, nothing may follow the digits, and
  the value must fit 32 bits. A position or a character keeps its low 8 bits,
  an address or a length its low 16 bits. Quote "$" forms from the shell.
  Put "--" before arguments that begin with "-" and are no decimal number
  (print 0 0 -- -x, fill -- -$41).

Exit status:
  0  done
  1  the exchange with the remote unit failed (no answer, wrong acknowledgement)
  2  bad command line or number, or a file to compare that cannot be read
  3  the port may not be used (permission, missing device)
  4  the output file could not be written
  5  privileges could not be dropped after opening the port
  6  compare: some bytes of the unit differ from the file's)";

// The command line as typed.
struct Texts {
    std::string x, y, text, character, address, length, output, format;
    bool grid = false;
    bool text_view = false;
};

// Registers the commands on `app`; their arguments land in `texts`.
void AddCommands(CLI::App& app, Texts& texts) {
    auto* print = app.add_subcommand("print", "Show TEXT at column X, row Y of the remote screen");
    print->add_option("X", texts.x, "Column")->type_name("N")->required();
    print->add_option("Y", texts.y, "Row")->type_name("N")->required();
    print->add_option("TEXT", texts.text, "Text, sent unchanged (may be empty)")->required();

    auto* fill = app.add_subcommand("fill", "Fill the remote screen with " +
                                                std::to_string(commands::FillLength) +
                                                " copies of the character with code CHAR");
    fill->add_option("CHAR", texts.character, "Character code")->type_name("N")->required();

    auto* read = app.add_subcommand(
        "read", "Read LENGTH bytes of the remote unit's memory from ADDRESS on: a hex dump to "
                "standard output, or with --output FILE a file in the format of its extension");
    read->add_option("ADDRESS", texts.address, "Start address")->type_name("N")->required();
    read->add_option("LENGTH", texts.length, "Number of bytes")->type_name("N")->required();
    read->add_option("-o,--output", texts.output,
                     "Write the block to FILE (whole or not at all): .hex Intel HEX, .srec or "
                     ".s19 S-records, .txt the hex dump, anything else the raw bytes")
        ->type_name("FILE");
    auto* format = AddFormatOption(*read, texts.format,
                                   "Write the block as bin (raw bytes), ihex (Intel HEX), srec "
                                   "(S-records) or dump (hex dump), to FILE or to standard "
                                   "output, whatever the extension");
    auto* grid = read->add_flag("--grid", texts.grid,
                                "Print what the window's hex and character grids show (bytes of "
                                "each pair swapped; at most 34001 bytes)");
    auto* textView = read->add_flag("--text", texts.text_view,
                                    "Print the block's printable characters as the window's text "
                                    "page shows them (at most 34001 bytes)");
    grid->excludes("--output");
    textView->excludes("--output");
    grid->excludes(textView);
    format->excludes(grid);
    format->excludes(textView);

    app.add_subcommand("enable-nt", "Open the Windows NT port-access device \\\\.\\giveio for this "
                                    "run only (nothing elsewhere); see --enable-nt");
}

// The chosen command with its numbers converted; runs on the installed port.
std::function<void(std::ostream&)> Resolve(const CLI::App& app, const Texts& texts) {
    if (app.got_subcommand("print")) {
        const std::uint8_t x = Low8(texts.x);
        const std::uint8_t y = Low8(texts.y);
        return [x, y, text = texts.text](std::ostream&) { commands::Print(text, x, y); };
    }
    if (app.got_subcommand("fill")) {
        const std::uint8_t character = Low8(texts.character);
        return [character](std::ostream&) { commands::Fill(character); };
    }
    if (app.got_subcommand("read")) {
        const std::uint16_t address = Low16(texts.address);
        const std::uint16_t length = Low16(texts.length);
        const bool toFile = app.get_subcommand("read")->count("--output") > 0;
        if (texts.grid || texts.text_view) {
            return [address, length, grid = texts.grid](std::ostream& out) {
                auto block = FetchIntoBlock(address, length);
                if (grid) {
                    WriteGridView(out, *block);
                } else {
                    WriteTextView(out, *block);
                }
            };
        }
        const auto named = NamedFormat(texts.format);
        return [address, length, toFile, named, output = texts.output](std::ostream& out) {
            if (!toFile) {
                const auto bytes = commands::ReadBytes(address, length);
                if (named) {
                    out << blockfile::EncodeBlock(*named, address, bytes);
                } else {
                    blockfile::WriteHexDump(out, address, bytes);
                }
                return;
            }
            // Made before the exchange, so a folder that takes no file
            // fails before any traffic.
            OutputFile file(output);
            SaveBlock(file, blockfile::FormatOf(output, named), address,
                      commands::ReadBytes(address, length));
        };
    }
    return [](std::ostream&) { commands::EnableNtPortAccess(); };
}

int Report(std::ostream& err, const std::exception& e, int status) {
    err << e.what() << '\n';
    return status;
}

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const CliHooks& hooks) {
    CLI::App app{"Drives the remote unit over the PC's parallel port.", "zembrit-cli"};
    app.footer(kFooter);
    app.require_subcommand(1);
    app.fallthrough(); // --port and --base may also follow the command

    app::PortOptions options;
    app::AddPortOptions(app, options);
    Texts texts;
    AddCommands(app, texts);
    CompareTexts compareTexts;
    AddCompareCommand(app, compareTexts);
    WatchTexts watchTexts;
    AddWatchCommand(app, watchTexts);
    bool enableNtFirst = false;
    app.add_flag("--enable-nt", enableNtFirst,
                 "Open the Windows NT port-access device before the command. The driver grants "
                 "access to the process that opens it, so a separate enable-nt run helps no "
                 "later run");

    StatusCommand command;
    try {
        app.parse(argc, argv);
        if (app.got_subcommand("compare")) {
            command = ResolveCompare(compareTexts);
        } else if (app.got_subcommand("watch")) {
            command = ResolveWatch(watchTexts);
        } else {
            command = [run = Resolve(app, texts)](std::ostream& out, std::ostream&) {
                run(out);
                return kExitSuccess;
            };
        }
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitSuccess : kExitUsage;
    } catch (const EConvertError& e) {
        return Report(err, e, kExitUsage);
    } catch (const app::EOptionError& e) {
        return Report(err, e, kExitUsage);
    }

    try {
        std::optional<app::ScopedChosenPort> scopedPort;
        std::shared_ptr<emulator::RemoteUnit> unit;
        if (hooks.openPort) {
            unit = hooks.openPort(options);
        } else {
            unit = scopedPort.emplace(options).Unit();
        }
        if (hooks.onEmulatedUnit && unit) {
            hooks.onEmulatedUnit(unit);
        }
        if (enableNtFirst) {
            commands::EnableNtPortAccess();
        }
        return command(out, err);
    } catch (const EPortTimeout& e) {
        return Report(err, e, kExitExchangeFailed);
    } catch (const EPortAccess& e) {
        return Report(err, e, kExitPortAccess);
    } catch (const EOutputFile& e) {
        return Report(err, e, kExitOutputFile);
    } catch (const app::EPrivilegeDrop& e) {
        return Report(err, e, kExitPrivileges);
    } catch (const ERangeError& e) {
        return Report(err, e, kExitUsage); // refused before anything was sent
    } catch (const blockfile::EBlockFile& e) {
        return Report(err, e, kExitUsage); // a file to compare, refused before any traffic
    } catch (const Exception& e) {
        return Report(err, e, kExitExchangeFailed);
    }
}

} // namespace zembrit::cli
