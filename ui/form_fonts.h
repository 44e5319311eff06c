// Fonts of the form.
//
// A form file holds font sizes in whole points only, while the window is laid
// out in pixel heights (11 pixels for the window and the grids, 13 for two
// labels). The form therefore gives the family in its font and the pixel
// height in the widget's "fontPixelHeight" property; ApplyFontPixelHeights
// turns the latter into the font's pixel size.
#pragma once

class QWidget;

namespace zembrit::ui {

inline constexpr const char* kFontPixelHeightProperty = "fontPixelHeight";

// Maps the window's fonts that Debian lacks onto metric-compatible ones:
// "MS Sans Serif" to Liberation Sans ("Courier New" already resolves to
// Liberation Mono through fontconfig). Call before the first window.
void InstallFontSubstitutes();

// Sets the pixel size of `root` and of every descendant that carries the
// property, parents before children, so a child's own font keeps its size
// and the others inherit the window's.
void ApplyFontPixelHeights(QWidget& root);

} // namespace zembrit::ui
