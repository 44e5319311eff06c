#include "cli/ping_command.h"

#include "remote/remote64.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <iomanip>

namespace zembrit::cli {

void AddPingCommand(CLI::App& app) {
    app.add_subcommand(kPingCommand,
                       "Run only the synchronising exchange and say how long the remote unit "
                       "took to answer");
}

void Ping(std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    {
        auto remote = TRemote64::Create();
        remote->Reset();
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    out << "remote unit answered in " << std::fixed << std::setprecision(1) << took.count()
        << " ms\n";
}

} // namespace zembrit::cli
