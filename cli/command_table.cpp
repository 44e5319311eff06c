#include "cli/command_table.h"

#include "cli/compare_command.h"
#include "cli/enable_nt_command.h"
#include "cli/fill_command.h"
#include "cli/lines_command.h"
#include "cli/ping_command.h"
#include "cli/ports_command.h"
#include "cli/print_command.h"
#include "cli/read_command.h"
#include "cli/watch_command.h"

#include <CLI/CLI.hpp>

#include <array>

namespace zembrit::cli {

namespace {

// One line per subcommand, in the order --help lists them. To add one, copy
// a command's file pair (cli/ping_command.{h,cpp} is the smallest), list its
// .cpp in cli/CMakeLists.txt, include its header above and add its line here.
// There is no default: a subcommand without a line is an internal error.
constexpr std::array<CommandFactory, 9> kCommands{
    MakePrintCommand, MakeFillCommand,  MakeReadCommand,    MakeEnableNtCommand, MakePortsCommand,
    MakePingCommand,  MakeLinesCommand, MakeCompareCommand, MakeWatchCommand,
};

} // namespace

std::span<const CommandFactory> CommandTable() {
    return kCommands;
}

Commands::Commands(CLI::App& app, std::span<const CommandFactory> table) {
    for (const CommandFactory make : table) {
        auto command = make();
        command->AddOptions(*app.add_subcommand(command->Name(), command->Description()));
        commands_.push_back(std::move(command));
    }
}

Command& Commands::Find(const std::string& name) const {
    for (const auto& command : commands_) {
        if (command->Name() == name) {
            return *command;
        }
    }
    throw EUnknownCommand("no command for the subcommand '" + name + "'");
}

Command& Commands::Chosen(const CLI::App& app) const {
    const auto chosen = app.get_subcommands();
    if (chosen.size() != 1) {
        throw EUnknownCommand("the command line chose " + std::to_string(chosen.size()) +
                              " subcommands, not one");
    }
    return Find(chosen.front()->get_name());
}

} // namespace zembrit::cli
