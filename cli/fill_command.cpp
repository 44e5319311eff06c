/*
 * Takes a character code from the command line and fills the remote screen with it. Prepare
 * converts the code, and the function it returns carries only the resulting byte.
 */
#include "cli/fill_command.h"

#include "app/exit_status.h"
#include "cli/number_arguments.h"
#include "commands/screen.h"

#include <CLI/CLI.hpp>

#include <string>

namespace zembrit::cli {

namespace {

class FillCommand : public Command {
public:
    std::string Name() const override { return "fill"; }
    std::string Description() const override {
        return "Fill the remote screen with " + std::to_string(commands::FillLength) +
               " copies of the character with code CHAR";
    }

    void AddOptions(CLI::App& command) override {
        command.add_option("CHAR", character_, "Character code")->type_name("N")->required();
    }

    PreparedRun Prepare(const CLI::App&, const CommandContext&) override {
        // Converted before the port is opened. Only the low 8 bits are kept, so 321 fills with
        // character 65.
        const std::uint8_t character = Low8(character_);
        return [character](platform::Machine& machine, std::ostream&, std::ostream&) {
            commands::Fill(machine, character);
            return kExitSuccess;
        };
    }

private:
    // Kept as typed, so that Low8 and not the option parser decides which numbers are valid.
    std::string character_;
};

} // namespace

std::unique_ptr<Command> MakeFillCommand() {
    return std::make_unique<FillCommand>();
}

} // namespace zembrit::cli
