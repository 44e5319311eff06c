// The windows' command line (ReadWindowOptions): arguments that begin with
// "/" are no options on any system, so "/h" shows no help and "/port" chooses
// no port; they are refused as words the window does not take.
#include "app/exit_status.h"
#include "app/window_startup.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit::app {
namespace {

struct Outcome {
    std::optional<int> status;
    bool help = false;
    std::string line; // the refusal shown
    PortOptions options;
};

Outcome Read(std::vector<std::string> args) {
    args.insert(args.begin(), "zembrit");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    Outcome outcome;
    const WindowStartupReport report{
        [&outcome](const CLI::App&, const CLI::ParseError& e, const std::string& line) {
            outcome.help = dynamic_cast<const CLI::CallForHelp*>(&e) != nullptr;
            outcome.line = line;
            return outcome.help;
        },
        [&outcome](const std::string& line) { outcome.line = line; }};
    outcome.status = ReadWindowOptions(static_cast<int>(argv.size()), argv.data(), false,
                                       outcome.options, report);
    return outcome;
}

TEST(WindowOptions, ArgumentsThatBeginWithASlashAreNoOptions) {
    const std::vector<std::vector<std::string>> lines = {
        {"/h"}, {"/help"}, {"/port", "emulated"}, {"/port:emulated"}, {"/base", "0x278"}};
    for (const auto& args : lines) {
        SCOPED_TRACE(args.front());
        const auto outcome = Read(args);
        EXPECT_EQ(outcome.status, kExitUsage);
        EXPECT_FALSE(outcome.help);
        EXPECT_EQ(outcome.line.rfind("zembrit: The following argument", 0), 0u) << outcome.line;
        EXPECT_NE(outcome.options.kind, PortKind::Emulated);
    }
}

TEST(WindowOptions, TheSameOptionsWithADashAreTaken) {
    auto outcome = Read({"-h"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_TRUE(outcome.help);
    outcome = Read({"--port", "emulated"});
    EXPECT_EQ(outcome.status, std::nullopt);
    EXPECT_EQ(outcome.options.kind, PortKind::Emulated);
}

} // namespace
} // namespace zembrit::app
