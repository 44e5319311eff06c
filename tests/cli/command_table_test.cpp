// The dispatch from a parsed subcommand to its command: each subcommand on
// the app has exactly one command, and a name without one is refused as a
// fault of the program instead of running some other command.
#include "cli/command_table.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zembrit::cli {
namespace {

TEST(CommandTable, EachSubcommandOnTheAppHasExactlyItsOwnCommand) {
    CLI::App app;
    const Commands commands(app);
    const auto subcommands = app.get_subcommands({});
    ASSERT_EQ(subcommands.size(), CommandTable().size());
    std::set<std::string> names;
    for (const auto* subcommand : subcommands) {
        const std::string name = subcommand->get_name();
        EXPECT_TRUE(names.insert(name).second) << "two commands named " << name;
        EXPECT_EQ(commands.Find(name).Name(), name);
    }
}

TEST(CommandTable, ChosenIsTheCommandOfTheParsedSubcommand) {
    CLI::App app;
    const Commands commands(app);
    for (const std::string name : {"ports", "ping", "lines", "enable-nt"}) {
        app.clear();
        const std::vector<const char*> argv{"zembrit-cli", name.c_str()};
        app.parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(commands.Chosen(app).Name(), name);
    }
}

// A subcommand that reaches the dispatch without an entry (one added to the
// app beside the table) is an internal error, never another command.
TEST(CommandTable, ASubcommandWithoutAnEntryIsRefusedNotRunAsAnother) {
    CLI::App app;
    const Commands commands(app);
    app.add_subcommand("stray", "not in the table");
    const std::vector<const char*> argv{"zembrit-cli", "stray"};
    app.parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_THROW(commands.Chosen(app), EUnknownCommand);
    EXPECT_THROW(commands.Find("stray"), EUnknownCommand);
    EXPECT_THROW(commands.Find(""), EUnknownCommand);
}

TEST(CommandTable, NoSubcommandParsedIsRefused) {
    CLI::App app;
    const Commands commands(app);
    const std::vector<const char*> argv{"zembrit-cli"};
    app.parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_THROW(commands.Chosen(app), EUnknownCommand);
}

} // namespace
} // namespace zembrit::cli
