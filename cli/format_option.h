// The --format option of the commands that write or read block files.
#pragma once

#include "blockfile/block_format.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace zembrit::cli {

// Adds "--format NAME" to `command`, taking the names of the block formats.
CLI::Option* AddFormatOption(CLI::App& command, std::string& name, const std::string& help);

// The format named, or none when the option was not given.
std::optional<blockfile::BlockFormat> NamedFormat(const std::string& name);

} // namespace zembrit::cli
