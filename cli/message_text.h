// Messages of the command-line tool that echo what the user typed: on a
// terminal, a control character in an argument could move the cursor, clear
// the screen or retitle the window, and a huge argument would flood it. The
// window shows its messages in a box and keeps them exact; only the tool
// passes them through here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zembrit::cli {

// The longest part of an argument that a message echoes, in bytes: room
// for any path a user types, far from a flood.
inline constexpr std::size_t kEchoedArgumentLimit = 256;

// `text` with every control character written as \xHH: C0, DEL, C1 in UTF-8,
// and a byte 0x80 to 0x9F that is no part of a UTF-8 character (a terminal in
// an 8-bit mode takes it as C1: 0x9B as CSI). Other bytes stay as they are.
std::string EscapeControls(std::string_view text);

// An argument as a message shows it: control characters escaped, and cut
// after kEchoedArgumentLimit bytes (at a character boundary) with "...".
// The one rule for every value that a message echoes.
std::string ShownArgument(std::string_view argument);

// `message` with each argument of `arguments` that it contains and that is
// too long or holds a control character replaced by its ShownArgument, and
// any other control character escaped.
std::string TerminalSafe(std::string_view message, std::span<const std::string> arguments);

} // namespace zembrit::cli
