/*
 * Offers --format and refuses unknown names during parsing, so that NamedFormat later meets a
 * known name or none.
 */
#include "cli/format_option.h"

namespace zembrit::cli {

CLI::Option* AddFormatOption(CLI::App& command, std::string& name, const std::string& help) {
    // A copy for the validator to capture, as it runs after this function has returned.
    const std::string names(blockfile::kFormatNames);
    return command.add_option("--format", name, help)
        ->type_name("FORMAT")
        ->check(CLI::Validator(
            [names](std::string& text) -> std::string {
                return blockfile::FormatFromName(text) ? "" : "must be one of " + names;
            },
            names));
}

std::optional<blockfile::BlockFormat> NamedFormat(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    return blockfile::FormatFromName(name);
}

} // namespace zembrit::cli
