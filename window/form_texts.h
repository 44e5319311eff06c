// The window's own texts and place, the same in both windows: the
// application's title (the caption of every error box), the status bar's one
// text, and, from the form file ui/Unit1.ui, the window's caption and where
// its frame starts on the screen (window/form_place.h, written by the build).
#pragma once

#include "app/port_options.h"
#include "window/form_place.h"

#include <string>

namespace zembrit::window {

inline constexpr const char* kApplicationTitle = "Zembrit";
inline constexpr const char* kStatusText = "V1.0";

// The window's caption on a port of `kind`: the form's, with a note when the
// remote unit is emulated.
inline std::string WindowCaption(app::PortKind kind) {
    std::string caption = kFormCaption;
    if (kind == app::PortKind::Emulated) {
        caption += " (emulated remote unit)";
    }
    return caption;
}

} // namespace zembrit::window
