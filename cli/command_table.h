// The subcommands of zembrit-cli, and the dispatch from the subcommand that
// the command line chose to its Command. A subcommand without an entry is a
// fault of the program, never another command.
#pragma once

#include "cli/command.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace zembrit::cli {

using CommandFactory = std::unique_ptr<Command> (*)();

// Every subcommand, in the order --help lists them.
std::span<const CommandFactory> CommandTable();

// A subcommand name that no entry of the table has.
class EUnknownCommand : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One of each command of the table, registered as a subcommand of an app.
class Commands {
public:
    // Makes each command of `table` and adds its subcommand and options to
    // `app`.
    explicit Commands(CLI::App& app, std::span<const CommandFactory> table = CommandTable());

    // The command named `name`; raises EUnknownCommand when there is none.
    Command& Find(const std::string& name) const;

    // The command of the subcommand that `app` parsed; raises EUnknownCommand
    // when none was parsed or it has no command.
    Command& Chosen(const CLI::App& app) const;

private:
    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace zembrit::cli
