// The window's 8-bit character set (window/character_set.h: Windows-1252)
// in Qt's characters and strings.
#pragma once

#include "window/character_set.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrit::ui {

// The character that a byte stands for.
inline QChar AnsiToChar(std::uint8_t byte) {
    return QChar(window::CharOfByte(byte));
}

// True for a character without a glyph of its own (window::IsControlCharacter).
inline bool IsControlCharacter(QChar ch) {
    return window::IsControlCharacter(ch.unicode());
}

// The same rule for a byte.
inline bool IsControlByte(std::uint8_t byte) {
    return window::IsControlByte(byte);
}

// The byte of a character; none for a character outside the set.
inline std::optional<std::uint8_t> AnsiFromChar(QChar ch) {
    return window::ByteOfChar(ch.unicode());
}

// A text of bytes as characters, one for each byte, '\0' included.
QString AnsiToText(std::string_view bytes);

// A text as bytes, one for each character; a character outside the set
// becomes '?'.
std::string AnsiFromText(const QString& text);

} // namespace zembrit::ui
