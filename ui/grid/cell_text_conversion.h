// Conversion between the 8-bit texts of the program and the texts a grid cell
// holds: each byte is its character in the 8-bit character set (ansi_charset.h),
// '\0' included.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zembrit::ui {

// The cell text of an 8-bit string. One-character texts and two-character
// texts made of hex digits and '*' come from a shared cache, so a bulk fill
// builds no new string data for them.
QString CellTextFromBytes(std::string_view bytes);

// The 8-bit string of a cell text; a character outside the set becomes '?'.
std::string CellTextToBytes(const QString& text);

} // namespace zembrit::ui
