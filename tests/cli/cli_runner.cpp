#include "tests/cli/cli_runner.h"

#include <sstream>

namespace zembrit::test {

CliOutcome RunTool(std::vector<std::string> args, std::function<void(emulator::RemoteUnit&)> setUp,
                   cli::CliHooks hooks) {
    args.insert(args.begin(), "zembrit-cli");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out, err;
    CliOutcome outcome;
    if (!hooks.pause) {
        hooks.pause = [](std::uint32_t) {};
    }
    hooks.onEmulatedUnit = [&](const std::shared_ptr<emulator::RemoteUnit>& unit) {
        outcome.unit = unit;
        if (setUp) {
            setUp(*unit);
        }
    };
    outcome.status = cli::RunCli(static_cast<int>(argv.size()), argv.data(), out, err, hooks);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

} // namespace zembrit::test
