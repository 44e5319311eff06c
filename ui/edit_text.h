// What the window takes from its edit boxes and grids: numbers by the one
// number rule, and 8-bit characters.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;

namespace zembrit::ui {

// The box's whole text read by the number rule; raises EConvertError quoting
// the text.
std::int32_t NumberIn(const QLineEdit& edit);

// A text as 8-bit characters, one byte per character in the window's 8-bit
// character set (ui/grid/ansi_charset.h). A character outside the set has no
// byte and becomes '?'.
std::string EightBitText(const QString& text);

// A typed character as its 8-bit code; none for a character outside the set.
std::optional<char> EightBitChar(QChar ch);

} // namespace zembrit::ui
