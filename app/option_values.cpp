/*
 * Walks the raw command line beside the CLI11 option definitions to find where values sit.
 * WhatOptionTakes looks a name up across the app and its nested commands, and both public
 * functions use it to split a group of short letters into flags and a value. EchoableTexts
 * collects attached values without judging them; RefuseEmptyValues throws on the first empty one.
 */
#include "app/option_values.h"

#include "app/port_options.h"

#include <functional>

namespace zembrit::app {

namespace {

bool TakesValue(const CLI::Option& option) {
    return option.nonpositional() && option.get_items_expected_max() > 0;
}

// Calls `visit` with every option of `app` and of its commands.
void ForEachOption(const CLI::App& app, const std::function<void(const CLI::Option&)>& visit) {
    for (const auto* option : app.get_options()) {
        visit(*option);
    }
    // An empty filter makes CLI11 return the defined subcommands rather than those parsed so far,
    // which matters before the parse.
    for (const auto* command : app.get_subcommands({})) {
        ForEachOption(*command, visit);
    }
}

// What the option named `name` (a long name without its dashes, or a short
// name) takes.
enum class Takes { NoSuchOption, NoValue, Value };

Takes WhatOptionTakes(const CLI::App& app, const std::string& name, bool longName) {
    Takes takes = Takes::NoSuchOption;
    ForEachOption(app, [&](const CLI::Option& option) {
        if (longName ? option.check_lname(name) : option.check_sname(name)) {
            // If several commands define the name, the last one visited decides.
            takes = TakesValue(option) ? Takes::Value : Takes::NoValue;
        }
    });
    return takes;
}

[[noreturn]] void RefuseEmpty(const std::string& name) {
    throw EOptionError(name + " needs a value, not an empty one");
}

} // namespace

std::vector<std::string> EchoableTexts(const CLI::App& app,
                                       std::span<const std::string> arguments) {
    std::vector<std::string> texts;
    for (const auto& argument : arguments) {
        texts.push_back(argument);
        if (argument.starts_with("--")) {
            if (const auto equals = argument.find('='); equals != std::string::npos) {
                texts.push_back(argument.substr(equals + 1));
            }
            continue;
        }
        if (argument.size() <= 2 || argument[0] != '-') {
            continue;
        }
        // "-oVALUE", or short flags first: "-voVALUE".
        for (std::size_t i = 1; i + 1 < argument.size(); ++i) {
            const Takes takes = WhatOptionTakes(app, argument.substr(i, 1), false);
            if (takes == Takes::Value) {
                texts.push_back(argument.substr(i + 1));
            }
            // A flag lets the scan go on; a value option or an unknown letter ends it. With
            // -voVALUE, v is passed over, o yields VALUE, and the letters of VALUE are not read as
            // options.
            if (takes != Takes::NoValue) {
                break;
            }
        }
    }
    return texts;
}

void RefuseEmptyValues(const CLI::App& app, std::span<const std::string> arguments) {
    // `option` in arguments[i] takes arguments[i + 1] as its value.
    const auto checkNext = [&](std::size_t i, const std::string& option) {
        // A missing next argument is not an empty one and passes here.
        if (i + 1 < arguments.size() && arguments[i + 1].empty()) {
            RefuseEmpty(option);
        }
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            return;
        }
        if (argument.starts_with("--")) {
            const auto equals = argument.find('=');
            // Without an equals sign, npos - 2 still exceeds the text's length, so substr takes
            // the whole name.
            const std::string name = argument.substr(2, equals - 2);
            if (WhatOptionTakes(app, name, true) != Takes::Value) {
                continue;
            }
            if (equals == argument.size() - 1) {
                RefuseEmpty("--" + name);
            }
            if (equals == std::string::npos) {
                // The post-increment checks the argument behind this option and then steps over
                // it, so a value beginning with a dash is not read as an option.
                checkNext(i++, "--" + name);
            }
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            continue;
        }
        // "-o", or short flags first: "-vo".
        for (std::size_t k = 1; k < argument.size(); ++k) {
            const std::string name = argument.substr(k, 1);
            const Takes takes = WhatOptionTakes(app, name, false);
            // A letter with text behind it has its value attached, so that value cannot be empty.
            if (takes == Takes::Value && k + 1 == argument.size()) {
                checkNext(i++, "-" + name);
            }
            if (takes != Takes::NoValue) {
                break;
            }
        }
    }
}

} // namespace zembrit::app
