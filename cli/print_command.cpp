#include "cli/print_command.h"

#include "app/exit_status.h"
#include "cli/number_arguments.h"
#include "cli/text_file.h"
#include "commands/screen.h"
#include "remote/remote64.h"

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
        command.add_option("X", x_, "Column")->type_name("N")->required();
        command.add_option("Y", y_, "Row")->type_name("N")->required();
        // Required unless --text-file gives it (checked in Prepare, with
        // CLI11's own message).
        text_ =
            command.add_option("TEXT", textGiven_,
                               "Text, sent unchanged (may be empty); required without --text-file");
        command
            .add_option("--text-file", textFile_,
                        "Read TEXT from FILE instead, its bytes unchanged (a last line end "
                        "included); - reads standard input")
            ->type_name("FILE")
            ->excludes(text_);
    }

    PreparedRun Prepare(const CLI::App&, const CommandContext& context) override {
        const std::uint8_t x = Low8(x_);
        const std::uint8_t y = Low8(y_);
        if (text_->count() == 0 && textFile_.empty()) {
            throw CLI::RequiredError(text_->get_name());
        }
        if (textFile_.empty()) {
            return [x, y, text = textGiven_](platform::Machine& machine, std::ostream&,
                                             std::ostream&) {
                commands::Print(machine, text, x, y);
                return kExitSuccess;
            };
        }
        // Read on the machine's turn, as the user (the privileges are
        // dropped by then), and before any traffic.
        return [x, y, file = textFile_, input = context.input](platform::Machine& machine,
                                                               std::ostream&, std::ostream&) {
            const FileText read = ReadTextFile(file, input != nullptr ? *input : StandardInput(),
                                               MaxPrintTextLength + 1);
            TRemote64::CheckTextLength(read.length);
            commands::Print(machine, read.text, x, y);
            return kExitSuccess;
        };
    }

private:
    std::string x_, y_, textGiven_, textFile_;
    CLI::Option* text_ = nullptr;
};

} // namespace

std::unique_ptr<Command> MakePrintCommand() {
    return std::make_unique<PrintCommand>();
}

} // namespace zembrit::cli
