#include "cli/run_cli.h"

#include "app/number_rule.h"
#include "app/option_values.h"
#include "app/port_advice.h"
#include "app/port_options.h"
#include "app/privileges.h"
#include "blockfile/block_file.h"
#include "blockfile/errors.h"
#include "blockfile/hex_dump.h"
#include "cli/block_view.h"
#include "cli/compare_command.h"
#include "cli/diagnosis.h"
#include "cli/enable_nt.h"
#include "cli/format_option.h"
#include "cli/lines_command.h"
#include "cli/message_text.h"
#include "cli/number_arguments.h"
#include "cli/ping_command.h"
#include "cli/ports.h"
#include "cli/standard_output.h"
#include "cli/watch_command.h"
#include "commands/fetch.h"
#include "commands/port_access.h"
#include "commands/save_block.h"
#include "commands/screen.h"
#include "platform/exception.h"
#include "platform/output_file.h"
#include "remote/errors.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
  3  the port may not be used (permission, missing device, a base refused);
     for ports: no parallel port is known
  4  the output file or standard output could not be written
  5  privileges could not be dropped after opening the port
  6  compare: some bytes of the unit differ from the file's
  70 internal error (a fault of the program; please report it))";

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
                                    "run only (Windows NT only); see --enable-nt");
    app.add_subcommand("ports", "List the parallel ports the system knows and whether this "
                                "program could use each (reads and writes no port)");
    AddPingCommand(app);
    AddLinesCommand(app);
}

// The chosen command with its numbers converted; runs on the installed port.
std::function<void(std::ostream&)> Resolve(const CLI::App& app, const Texts& texts,
                                           platform::TemporaryFile temporary) {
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
        return [=, output = texts.output](std::ostream& out) {
            if (!toFile) {
                const auto bytes = commands::ReadBytes(address, length);
                if (named) {
                    out << blockfile::EncodeBlock(*named, address, bytes);
                } else {
                    blockfile::WriteHexDump(out, address, bytes);
                }
                return;
            }
            // Checked and opened before the exchange, so a target that
            // cannot be written fails before any traffic.
            platform::OutputFile file(output, temporary);
            commands::SaveBlock(file, blockfile::FormatOf(output, named), address,
                                commands::ReadBytes(address, length));
        };
    }
    if (app.got_subcommand("ports")) {
        return {}; // opens no port: run on its own
    }
    if (app.got_subcommand(kPingCommand)) {
        return Ping;
    }
    if (app.got_subcommand(kLinesCommand)) {
        return [](std::ostream& out) { ShowLines(out, platform::ChosenMachine().GetPort()); };
    }
    RequireWindowsNt(); // elsewhere refused before the port is opened
    return [](std::ostream&) { EnableNtCommand(); };
}

constexpr char kMoreInformation[] = "Run with --help for more information.";

// The names of the commands, for a message about an unknown one.
std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const auto* command : app.get_subcommands({})) {
        names += (names.empty() ? "" : ", ") + command->get_name();
    }
    return names;
}

// The message for a command line CLI11 refused: an unknown word or option
// is named (CLI11 would only miss the command or argument it displaced).
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& e) {
    const auto remaining = app.remaining();
    const bool required = dynamic_cast<const CLI::RequiredError*>(&e) != nullptr;
    const bool extra = dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr;
    if ((required || extra) && !remaining.empty()) {
        const std::string& word = remaining.front();
        const bool inCommand = !app.get_subcommands().empty();
        if (word.size() > 1 && word[0] == '-') {
            std::string text = "Unknown option '" + word + "'";
            if (inCommand) {
                text += "; put -- before an argument that begins with \"-\" (print 0 0 -- -x)";
            }
            return text;
        }
        if (!inCommand) {
            return "Unknown command '" + word + "' (" + CommandNames(app) + ")";
        }
    }
    return e.what();
}

class Reporter {
public:
    Reporter(std::ostream& err, std::vector<std::string> arguments)
        : err_(err), arguments_(std::move(arguments)) {}

    int operator()(const std::string& message, int status) const {
        err_ << TerminalSafe(message, arguments_) << '\n';
        return status;
    }
    int operator()(const std::exception& e, int status) const { return (*this)(e.what(), status); }
    int Internal(const std::string& what) const {
        return (*this)(InternalErrorText(what), kExitInternalError);
    }

private:
    std::ostream& err_;
    std::vector<std::string> arguments_;
};

// Output written so far that did not reach standard output ends the run.
int CheckOutput(std::ostream& out, const Reporter& report, int status) {
    if (const auto failure = FlushAndCheck(out); !failure.empty()) {
        return report("write error: " + failure, kExitOutputFile);
    }
    return status;
}

} // namespace

std::string InternalErrorText(const std::string& what) {
    return "Internal error: " + what + " (a fault of zembrit-cli; please report it)";
}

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
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose,
                 "After a time-out, a second line: the step, the register and bit the wait read, "
                 "the value it wanted, the last value read and the number of reads");

    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const Reporter report(err, app::EchoableTexts(app, arguments));
    StatusCommand command;
    try {
        app::RefuseEmptyValues(app, arguments);
        app.parse(argc, argv);
        if (app.got_subcommand("compare")) {
            command = ResolveCompare(compareTexts);
        } else if (app.got_subcommand("watch")) {
            command = ResolveWatch(watchTexts);
        } else if (auto run = Resolve(app, texts, hooks.temporary)) {
            command = [run](std::ostream& out, std::ostream&) {
                run(out);
                return kExitSuccess;
            };
        }
    } catch (const CLI::CallForHelp& e) {
        app.exit(e, out, err);
        return CheckOutput(out, report, kExitSuccess);
    } catch (const CLI::CallForAllHelp& e) {
        app.exit(e, out, err);
        return CheckOutput(out, report, kExitSuccess);
    } catch (const CLI::ParseError& e) {
        report(ParseErrorText(app, e), kExitUsage);
        return report(kMoreInformation, kExitUsage);
    } catch (const EConvertError& e) {
        return report(e, kExitUsage);
    } catch (const app::EOptionError& e) {
        return report(e, kExitUsage);
    } catch (const ENotOnThisSystem& e) {
        return report(e, kExitUsage);
    }

    std::optional<app::ScopedChosenPort> scopedPort;
    Diagnosis diagnosis(verbose); // after the port: it goes first
    int status = kExitSuccess;
    try {
        if (app.got_subcommand("ports")) {
            std::ostringstream table, note;
            ListPorts(table, note); // tries the backends with the privileges given
            if (hooks.dropPrivileges) {
                hooks.dropPrivileges();
            }
            err << note.str();
            out << table.str();
            return CheckOutput(out, report, kExitSuccess);
        }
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
            commands::EnableNtPortAccess();
        }
        status = command(out, err);
    } catch (const EPortTimeout& e) {
        report(e, kExitExchangeFailed);
        diagnosis.ExplainTimeout(err);
        return kExitExchangeFailed;
    } catch (const platform::ETraceFile& e) {
        return report(e, kExitOutputFile);
    } catch (const EPortAccess& e) {
        return report(app::PortAccessText(e, app::FrontEnd::Tool), kExitPortAccess);
    } catch (const platform::EOutputFile& e) {
        return report(e, kExitOutputFile);
    } catch (const app::EPrivilegeDrop& e) {
        return report(e, kExitPrivileges);
    } catch (const ERangeError& e) {
        return report(e, kExitUsage); // refused before anything was sent
    } catch (const blockfile::EBlockFile& e) {
        return report(e, kExitUsage); // a file to compare, refused before any traffic
    } catch (const Exception& e) {
        return report.Internal(e.what()); // ours, but no failure a user can meet
    } catch (const std::exception& e) {
        return report.Internal(e.what());
    } catch (...) {
        return report.Internal("an exception of unknown type");
    }
    return CheckOutput(out, report, diagnosis.Finish(err, status));
}

} // namespace zembrit::cli
