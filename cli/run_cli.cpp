#include "cli/run_cli.h"

#include "app/number_rule.h"
#include "app/option_values.h"
#include "app/port_advice.h"
#include "app/port_options.h"
#include "app/privileges.h"
#include "blockfile/errors.h"
#include "cli/command_table.h"
#include "cli/diagnosis.h"
#include "cli/enable_nt_command.h"
#include "cli/message_text.h"
#include "cli/standard_output.h"
#include "cli/text_file.h"
#include "commands/enable_nt_port_access.h"
#include "platform/exception.h"
#include "platform/files/output_file.h"
#include "platform/machine.h"
#include "remote/errors.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zembrit::cli {

namespace {

constexpr char kNumbersHelp[] = R"(Numbers (X, Y, CHAR, ADDRESS, LENGTH, --base):
  decimal with an optional sign (-5, +12), or hex after "$" or "0x" ($41, 0x41,
  0XFFFF); leading blanks are skipped, nothing may follow the digits, and
  the value must fit 32 bits. A position or a character keeps its low 8 bits,
  an address or a length its low 16 bits. Quote "$" forms from the shell.
  Put "--" before arguments that begin with "-" and are no decimal number
  (print 0 0 -- -x, fill -- -$41).)";

// A row of the exit status table: the number in a column two wide, then what
// it means.
std::string ExitStatusRow(int status, const char* meaning) {
    std::string row = "\n  ";
    row += std::to_string(status);
    // The 5 counts the newline, two blanks and two digits: a one-digit status makes 4 characters
    // and gains a blank, a two-digit one already fits. max keeps resize from cutting a longer
    // number.
    row.resize(std::max<std::size_t>(row.size(), 5), ' ');
    row += ' ';
    row += meaning;
    return row;
}

// The help text after the commands: how numbers are written, and the exit
// statuses.
std::string Footer() {
    std::string footer = kNumbersHelp;
    footer += "\n\nExit status:";
    return footer + ExitStatusRow(kExitSuccess, "done") +
           ExitStatusRow(kExitExchangeFailed,
                         "the exchange with the remote unit failed (no answer, wrong "
                         "acknowledgement)") +
           ExitStatusRow(kExitUsage,
                         "bad command line or number, or a file to compare or a text file\n"
                         "     that cannot be read") +
           ExitStatusRow(kExitPortAccess,
                         "the port may not be used (permission, missing device, a base "
                         "refused, no bridge);\n     for ports: no parallel port is known and no "
                         "bridge answered") +
           ExitStatusRow(kExitOutputFile,
                         "the output file or standard output could not be written") +
           ExitStatusRow(kExitPrivileges,
                         "privileges could not be dropped after opening the port") +
           ExitStatusRow(kExitDiffers, "compare: some bytes of the unit differ from the file's") +
           ExitStatusRow(kExitInternalError,
                         "internal error (a fault of the program; please report it)");
}

constexpr char kMoreInformation[] = "Run with --help for more information.";

// The names of the commands, for a message about an unknown one.
std::string CommandNames(const CLI::App& app) {
    std::string names;
    // An empty filter yields all the subcommands; without an argument, get_subcommands would give
    // only those found on the command line.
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
        // A lone "-" is no option and is handled like a plain word. Once a command was recognised,
        // a plain extra word keeps CLI11's own message.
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

// Writes a message to err with the echoed arguments made fit for a terminal, and hands the status
// back so that a handler can report and return in one statement.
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
    // The status passed in survives only when the flush succeeds: a compare that found differences
    // still ends with kExitOutputFile if its output was lost.
    if (const auto failure = FlushAndCheck(out); !failure.empty()) {
        return report("write error: " + failure, kExitOutputFile);
    }
    return status;
}

} // namespace

// Also used by main, for what escapes RunCli or fails before it is called.
std::string InternalErrorText(const std::string& what) {
    return "Internal error: " + what + " (a fault of zembrit-cli; please report it)";
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
           const CliHooks& hooks) {
    CLI::App app{"Drives the remote unit over the PC's parallel port.", "zembrit-cli"};
    // Options begin with "-" on every system: on Windows CLI11 would also take
    // "/h" or "/port" for options, and a text or a path that begins with "/"
    // for one. Set before the commands are added, which take it over.
    app.allow_windows_style_options(false);
    app.footer(Footer());
    app.require_subcommand(1);
    app.fallthrough(); // --port and --base may also follow the command

    app::PortOptions options;
    app::AddPortOptions(app, options);
    const Commands commands(app);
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
    const CommandContext context{hooks.temporary, hooks.dropPrivileges, hooks.input};
    PreparedRun run;
    try {
        app::RefuseEmptyValues(app, arguments);
        app.parse(argc, argv);
        app::CheckPortOptions(options);
        Command& chosen = commands.Chosen(app);
        run = chosen.Prepare(*app.get_subcommands().front(), context);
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
    } catch (const EUnknownCommand& e) {
        return report.Internal(e.what());
    }

    // The machine of the run: opened here, owned here, and handed to the
    // command; nothing installs it for the process.
    app::OpenedMachine opened;
    Diagnosis diagnosis(verbose); // after the machine: it goes first
    // The port's mode for the run: put back first, before the machine goes.
    std::unique_ptr<platform::PortModeSetting> mode;
    int status = kExitSuccess;
    try {
        if (const auto* alone = std::get_if<PortlessCommand>(&run)) {
            return CheckOutput(out, report, (*alone)(out, err));
        }
        opened = hooks.openPort ? hooks.openPort(options, hooks.pause, hooks.opener)
                                : app::OpenMachine(options, hooks.pause, hooks.opener);
        platform::Machine& machine = *opened.machine;
        if (hooks.onEmulatedUnit && opened.unit) {
            hooks.onEmulatedUnit(opened.unit);
        }
        diagnosis.Start(machine, options);
        if (enableNtFirst) {
            commands::EnableNtPortAccess(machine);
        }
        mode = app::SetPortMode(machine, options.mode);
        status = std::get<StatusCommand>(run)(machine, out, err);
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
    } catch (const ETextFile& e) {
        return report(e, kExitUsage); // a text to print, refused before any traffic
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
