// What the user asks to find, as a Find dialog gives it and the workbench
// keeps it for Find next: hex bytes ("4A 4B", with or without blanks) or a
// text in the window's character set.
#pragma once

#include <string>

namespace zembrit::window::workbench {

struct FindRequest {
    std::u16string pattern;
    bool text = false; // false: hex bytes
    bool operator==(const FindRequest&) const = default;
};

} // namespace zembrit::window::workbench
