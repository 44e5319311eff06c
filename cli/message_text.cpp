#include "cli/message_text.h"

#include <cstdio>

namespace zembrit::cli {

namespace {

// The length of the control character at `text[i]`, or 0 for none.
std::size_t ControlLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
        return 1;
    }
    // U+0080 to U+009F in UTF-8: C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            return 2;
        }
    }
    return 0;
}

bool NeedsChange(std::string_view argument) {
    if (argument.size() > kEchoedArgumentLimit) {
        return true;
    }
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (ControlLength(argument, i) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ControlLength(text, i);
        if (length == 0) {
            shown += text[i++];
            continue;
        }
        for (std::size_t k = 0; k < length; ++k, ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += hex;
        }
    }
    return shown;
}

std::string ShownArgument(std::string_view argument) {
    if (argument.size() <= kEchoedArgumentLimit) {
        return EscapeControls(argument);
    }
    std::size_t cut = kEchoedArgumentLimit;
    // Back to the start of a UTF-8 character (never a continuation byte).
    while (cut > 0 && (static_cast<unsigned char>(argument[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return EscapeControls(argument.substr(0, cut)) + "...";
}

std::string TerminalSafe(std::string_view message, std::span<const std::string> arguments) {
    std::string result(message);
    for (const auto& argument : arguments) {
        if (argument.empty() || !NeedsChange(argument)) {
            continue;
        }
        const std::string shown = ShownArgument(argument);
        for (auto at = result.find(argument); at != std::string::npos;
             at = result.find(argument, at + shown.size())) {
            result.replace(at, argument.size(), shown);
        }
    }
    return EscapeControls(result);
}

} // namespace zembrit::cli
