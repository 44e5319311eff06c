// Translation of a classic edit mask into a Qt input mask.
//
// A classic mask is "mask;save-literals;blank". Its letters:
//   L l  a letter          A a  a letter or a digit     C c  any character
//   0 9  a digit           #    a digit or a sign       _    a blank literal
//   >    upper-case what follows    <  lower-case    <>  no case change
//   \x   the literal x     :  /     literal separators  !   (dropped)
// Every position becomes optional in Qt's mask: a required Qt position that
// is left unfilled makes the line edit swallow Enter and Tab and drop the
// text on focus-out, which a grid's cell editor cannot live with. The blank
// is the one of the third field, else a space, so an unfilled position shows
// (and is reported) as a blank.
#pragma once

#include <QString>

namespace zembrit::ui {

// The Qt input mask for a classic mask; an empty mask gives an empty text
// (no mask).
QString TranslateEditMask(const QString& classicMask);

} // namespace zembrit::ui
