#include "cli/message_text.h"

#include "platform/hex_text.h"

#include <cstdint>

namespace zembrit::cli {

namespace {

// The length of the UTF-8 character at `text[i]` (not ASCII), or 0 when the
// bytes there are none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto at = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    }
    if (length == 0 || i + length > text.size() || at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A character of a text as a terminal takes it: its length in bytes, and
// whether it is a control character.
struct Character {
    std::size_t length;
    bool control;
};

// The character at `text[i]`. Controls are C0 and DEL; C1 in UTF-8 (C2 80 to
// C2 9F); and a byte 0x80 to 0x9F that is no part of a UTF-8 character, which
// a terminal in an 8-bit mode takes as C1 (0x9B as CSI, the start of an
// escape sequence).
Character CharacterAt(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        return {1, byte < 0x20 || byte == 0x7F};
    }
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) {
        return {1, byte <= 0x9F};
    }
    return {length, byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F};
}

bool NeedsChange(std::string_view argument) {
    if (argument.size() > kEchoedArgumentLimit) {
        return true;
    }
    for (std::size_t i = 0; i < argument.size();) {
        const auto character = CharacterAt(argument, i);
        if (character.control) {
            return true;
        }
        i += character.length;
    }
    return false;
}

} // namespace

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto character = CharacterAt(text, i);
        if (!character.control) {
            shown.append(text, i, character.length);
            i += character.length;
            continue;
        }
        for (std::size_t k = 0; k < character.length; ++k, ++i) {
            shown += "\\x" + ByteHex(static_cast<std::uint8_t>(text[i]));
        }
    }
    return shown;
}

std::string ShownArgument(std::string_view argument) {
    if (argument.size() <= kEchoedArgumentLimit) {
        return EscapeControls(argument);
    }
    // After the last whole character within the limit (the argument is longer).
    std::size_t cut = 0;
    for (;;) {
        const std::size_t next = cut + CharacterAt(argument, cut).length;
        if (next > kEchoedArgumentLimit) {
            break;
        }
        cut = next;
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
