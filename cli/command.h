// One subcommand of zembrit-cli: its name and help, its options, what it runs
// and the exit status it ends with. Every subcommand has a file pair of its
// own (NAME_command.{h,cpp}) whose header offers only MakeNAMECommand(); the
// table of cli/command_table.cpp lists them.
#pragma once

#include "cli/status_command.h"
#include "platform/files/output_file.h"

#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace zembrit::cli {

// What RunCli hands a command besides its own command line.
struct CommandContext {
    // How read --output makes the temporary file of a regular target.
    platform::TemporaryFile temporary = platform::TemporaryFile::UnnamedWherePossible;
    // For a command that opens no port: drops every privilege once the
    // command has done what needs them (empty: nothing is dropped).
    std::function<void()> dropPrivileges;
    // Standard input, for a command that reads it; null: the process's own.
    std::istream* input = nullptr;
};

class Command {
public:
    virtual ~Command() = default;

    // The subcommand as typed, and its line in --help.
    virtual std::string Name() const = 0;
    virtual std::string Description() const = 0;

    // Adds the subcommand's arguments and options to `command` (the
    // subcommand itself, already on the app); what is typed lands in this
    // object.
    virtual void AddOptions(CLI::App& command) = 0;

    // Called once the command line is read and this subcommand was chosen,
    // before any port is opened: converts the arguments (raising EConvertError,
    // CLI::ParseError or ENotOnThisSystem for a usage error) and returns what
    // runs. The run returns the exit status (app/exit_status.h). A
    // StatusCommand runs on the machine opened for the run (the chosen port),
    // with the diagnosis of --verbose; a PortlessCommand runs on its own and
    // no port is opened.
    virtual PreparedRun Prepare(const CLI::App& command, const CommandContext& context) = 0;
};

} // namespace zembrit::cli
