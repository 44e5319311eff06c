// The one rule for reading a number typed by the user, in the window's edit
// boxes and on the command line.
//
// The whole text is read as a signed 32-bit integer: leading blanks (code 32
// only) are skipped; then either an optional "+" or "-" and one or more
// decimal digits within -2147483648..2147483647, or "$" and one or more hex
// digits (0-9, A-F, a-f) whose value fits 32 bits, taken as a 32-bit pattern
// ($FFFFFFFF is -1). No sign before "$"; nothing after the digits, not even
// a blank. Anything else, the empty text included, raises EConvertError.
// Callers keep the low bits their destination holds (8 for a screen position
// or a character, 16 for an address or a length).
#pragma once

#include "platform/exception.h"

#include <cstdint>
#include <string_view>

namespace zembrit {

// A text that is not a number. Message: "'<the whole text>' is not a valid
// integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

std::int32_t StrToInt(std::string_view text);

// The same rule, also taking "0x" or "0X" in place of "$" (shells expand
// "$"). The error text is the same.
std::int32_t CommandLineStrToInt(std::string_view text);

} // namespace zembrit
