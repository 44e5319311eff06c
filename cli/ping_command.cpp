/*
 * Times one synchronising exchange and reports it as a normal command result. Ping catches
 * nothing, so when the exchange fails no time is printed and the exception goes up to RunCli,
 * which picks the exit status.
 */
#include "cli/ping_command.h"

#include "app/exit_status.h"
#include "remote/remote64.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <iomanip>
#include <string>

namespace zembrit::cli {

namespace {

// Runs the exchange on `machine` and prints how long it took.
int Ping(platform::Machine& machine, std::ostream& out, std::ostream&) {
    // The inner block ends the life of remote before the clock is read again, so the figure covers
    // construction, Reset and destruction. A time of 12.34 ms prints as 12.3.
    const auto start = std::chrono::steady_clock::now();
    {
        TRemote64 remote(machine);
        remote.Reset();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    out << "remote unit answered in " << std::fixed << std::setprecision(1) << took.count()
        << " ms\n";
    return kExitSuccess;
}

class PingCommand : public Command {
public:
    std::string Name() const override { return "ping"; }
    std::string Description() const override {
        return "Run only the synchronising exchange and say how long the remote unit took to "
               "answer";
    }
    void AddOptions(CLI::App&) override {}
    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        return StatusCommand(Ping);
    }
};

} // namespace

std::unique_ptr<Command> MakePingCommand() {
    return std::make_unique<PingCommand>();
}

} // namespace zembrit::cli
