#include "cli/ports_command.h"

#include "app/exit_status.h"
#include "cli/ports.h"

#include <CLI/CLI.hpp>

#include <sstream>
#include <string>

namespace zembrit::cli {

namespace {

class PortsCommand : public Command {
public:
    std::string Name() const override { return "ports"; }
    std::string Description() const override {
        return "List the parallel ports the system knows and whether this program could use "
               "each (reads and writes no port), then the serial devices that answer as a "
               "Zembrit bridge";
    }

    void AddOptions(CLI::App&) override {}

    PreparedRun Prepare(const CLI::App&, const CommandContext& context) override {
        return PortlessCommand([drop = context.dropPrivileges](std::ostream& out, std::ostream&) {
            std::ostringstream table;
            ListPorts(table); // tries the backends with the privileges given
            if (drop) {
                drop();
            }
            out << table.str();
            return kExitSuccess;
        });
    }
};

} // namespace

std::unique_ptr<Command> MakePortsCommand() {
    return std::make_unique<PortsCommand>();
}

} // namespace zembrit::cli
