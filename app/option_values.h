// The values that options take on the command line, in every spelling:
// "--name VALUE", "--name=VALUE", "-o VALUE", "-oVALUE" (also after flags,
// "-voVALUE"). What a message may echo of them, and the empty value, which
// no option takes: the tool and both windows refuse it before their parse.
#pragma once

#include <CLI/CLI.hpp>

#include <span>
#include <string>
#include <vector>

namespace zembrit::app {

// Every argument, and after each that carries an option's value attached
// ("--base=VALUE", "-oVALUE") that value on its own: the texts a message may
// echo, as TerminalSafe takes them.
std::vector<std::string> EchoableTexts(const CLI::App& app, std::span<const std::string> arguments);

// Raises EOptionError when an option of `app` or its commands that
// takes a value is given an empty one before "--": "--name=", "--name ''",
// "-o ''", "-vo ''", as the parse takes them. Call it before the parse,
// which would take the argument after "--name=" as the value and run the
// option's own check on an empty one.
void RefuseEmptyValues(const CLI::App& app, std::span<const std::string> arguments);

} // namespace zembrit::app
