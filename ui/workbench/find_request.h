// What the user asks to find, as the Find dialog gives it and the workbench
// keeps it for Find next: hex bytes ("4A 4B") or a text.
#pragma once

#include <QString>

namespace zembrit::ui {

struct FindRequest {
    QString pattern;
    bool text = false; // false: hex bytes
};

} // namespace zembrit::ui
