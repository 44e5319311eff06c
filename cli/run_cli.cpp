#include "cli/run_cli.h"

#include "app/number_rule.h"
#include "app/port_advice.h"
#include "app/port_options.h"
#include "app/privileges.h"
#include "cli/block_view.h"
#include "cli/commands.h"
#include "cli/diagnosis.h"
#include "cli/hex_dump.h"
#include "cli/lines_command.h"
#include "cli/output_file.h"
#include "cli/ping_command.h"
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
  2  bad command line or number
  3  the port may not be used (permission, missing device)
  4  the output file could not be written
  5  privileges could not be dropped after opening the port)";

std::uint8_t Low8(const std::string& text) {
    return static_cast<std::uint8_t>(CommandLineStrToInt(text) & 0xFF);
}

std::uint16_t Low16(const std::string& text) {
    return static_cast<std::uint16_t>(CommandLineStrToInt(text) & 0xFFFF);
}

// The command line as typed.
struct Texts {
    std::string x, y, text, character, address, length, output;
    bool grid = false;
    bool text_view = false;
};

// Registers the commands on `app`; their arguments land in `texts`.
void AddCommands(CLI::App& app, Texts& texts) {
    auto* print = app.add_subcommand("print", "Show TEXT at column X, row Y of the remote screen");
    print->add_option("X", texts.x, "Column")->type_name("N")->required();
    print->add_option("Y", texts.y, "Row")->type_name("N")->required();
    print->add_option("TEXT", texts.text, "Text, sent unchanged (may be empty)")->required();

    auto* fill = app.add_subcommand(
        "fill", "Fill the remote screen with 264 copies of the character with code CHAR");
    fill->add_option("CHAR", texts.character, "Character code")->type_name("N")->required();

    auto* read = app.add_subcommand(
        "read", "Read LENGTH bytes of the remote unit's memory from ADDRESS on: a hex dump to "
                "standard output, or with --output FILE the raw bytes to FILE");
    read->add_option("ADDRESS", texts.address, "Start address")->type_name("N")->required();
    read->add_option("LENGTH", texts.length, "Number of bytes")->type_name("N")->required();
    read->add_option("-o,--output", texts.output,
                     "Write the raw bytes, in address order, to FILE (whole or not at all)")
        ->type_name("FILE");
    auto* grid = read->add_flag("--grid", texts.grid,
                                "Print what the window's hex and character grids show (bytes of "
                                "each pair swapped; at most 34001 bytes)");
    auto* textView = read->add_flag("--text", texts.text_view,
                                    "Print the block's printable characters as the window's text "
                                    "page shows them (at most 34001 bytes)");
    grid->excludes("--output");
    textView->excludes("--output");
    grid->excludes(textView);

    app.add_subcommand("enable-nt", "Open the Windows NT port-access device \\\\.\\giveio for this "
                                    "run only (nothing elsewhere); see --enable-nt");
    AddPingCommand(app);
    AddLinesCommand(app);
}

// The chosen command with its numbers converted; runs on the installed port.
std::function<void(std::ostream&)> Resolve(const CLI::App& app, const Texts& texts) {
    if (app.got_subcommand("print")) {
        const std::uint8_t x = Low8(texts.x);
        const std::uint8_t y = Low8(texts.y);
        return [x, y, text = texts.text](std::ostream&) { PrintText(text, x, y); };
    }
    if (app.got_subcommand("fill")) {
        const std::uint8_t character = Low8(texts.character);
        return [character](std::ostream&) { FillScreen(character); };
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
        return [address, length, toFile, output = texts.output](std::ostream& out) {
            if (!toFile) {
                WriteHexDump(out, FetchBlock(address, length));
                return;
            }
            // Made before the exchange, so a folder that takes no file
            // fails before any traffic.
            OutputFile file(output);
            file.Commit(FetchBlock(address, length));
        };
    }
    if (app.got_subcommand(kPingCommand)) {
        return Ping;
    }
    if (app.got_subcommand(kLinesCommand)) {
        return [](std::ostream& out) { ShowLines(out, platform::ChosenMachine().GetPort()); };
    }
    return [](std::ostream&) { EnableNtPortAccess(); };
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
    bool enableNtFirst = false;
    app.add_flag("--enable-nt", enableNtFirst,
                 "Open the Windows NT port-access device before the command. The driver grants "
                 "access to the process that opens it, so a separate enable-nt run helps no "
                 "later run");
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose,
                 "After a time-out, a second line: the step, the register and bit the wait read, "
                 "the value it wanted, the last value read and the number of reads");

    std::function<void(std::ostream&)> command;
    try {
        app.parse(argc, argv);
        command = Resolve(app, texts);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? kExitSuccess : kExitUsage;
    } catch (const EConvertError& e) {
        return Report(err, e, kExitUsage);
    } catch (const app::EOptionError& e) {
        return Report(err, e, kExitUsage);
    }

    std::optional<app::ScopedChosenPort> scopedPort;
    Diagnosis diagnosis(verbose); // after the port: it goes first
    try {
        std::shared_ptr<emulator::RemoteUnit> unit;
        if (hooks.openPort) {
            unit = hooks.openPort(options, hooks.pause, hooks.opener);
        } else {
            unit = scopedPort.emplace(options, hooks.pause, hooks.opener).Unit();
        }
        if (hooks.onEmulatedUnit && unit) {
            hooks.onEmulatedUnit(unit);
        }
        diagnosis.Start(platform::ChosenMachine(), options);
        if (enableNtFirst) {
            EnableNtPortAccess();
        }
        command(out);
    } catch (const EPortTimeout& e) {
        Report(err, e, kExitExchangeFailed);
        diagnosis.ExplainTimeout(err);
        return kExitExchangeFailed;
    } catch (const platform::ETraceFile& e) {
        return Report(err, e, kExitOutputFile);
    } catch (const EPortAccess& e) {
        err << app::PortAccessText(e, app::FrontEnd::Tool) << '\n';
        return kExitPortAccess;
    } catch (const EOutputFile& e) {
        return Report(err, e, kExitOutputFile);
    } catch (const app::EPrivilegeDrop& e) {
        return Report(err, e, kExitPrivileges);
    } catch (const ERangeError& e) {
        return Report(err, e, kExitUsage); // refused before anything was sent
    } catch (const Exception& e) {
        return Report(err, e, kExitExchangeFailed);
    }
    return diagnosis.Finish(err, kExitSuccess);
}

} // namespace zembrit::cli
