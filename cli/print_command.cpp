/*
 * Sends a text to a place on the remote screen. Prepare turns the two numbers into bytes and
 * returns a lambda that holds copies of all it sends. RunCli calls the lambda once the port is
 * open, so a number that cannot be converted fails before that.
 */
#include "cli/print_command.h"

#include "app/exit_status.h"
#include "cli/number_arguments.h"
#include "commands/screen.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::cli {

namespace {

class PrintCommand : public Command {
public:
    std::string Name() const override { return "print"; }
    std::string Description() const override {
        return "Show TEXT at column X, row Y of the remote screen";
    }

    void AddOptions(CLI::App& command) override {
        // CLI11 fills positional arguments in the order they are added, so this order is that of
        // the command line.
        command.add_option("X", x_, "Column")->type_name("N")->required();
        command.add_option("Y", y_, "Row")->type_name("N")->required();
        command.add_option("TEXT", text_, "Text, sent unchanged (may be empty)")->required();
    }

    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        // 300 becomes 44, and -1 becomes 255.
        const std::uint8_t x = Low8(x_);
        const std::uint8_t y = Low8(y_);
        return [x, y, text = text_](platform::Machine& machine, std::ostream&, std::ostream&) {
            commands::Print(machine, text, x, y);
            return kExitSuccess;
        };
    }

private:
    std::string x_, y_, text_;
};

} // namespace

std::unique_ptr<Command> MakePrintCommand() {
    return std::make_unique<PrintCommand>();
}

} // namespace zembrit::cli
