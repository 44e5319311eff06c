// What the form file cannot say about the window's look and keys, applied
// once to the built form:
//
// - Labels size themselves to their caption: a label keeps its top-left
//   corner and height and grows in width until its whole caption shows in the
//   label's own font (the form's widths were measured with the original font;
//   its stand-in may be wider).
// - A raised panel shows its face in the palette's window colour inside the
//   frame's one-pixel bevel (top and left edges in the palette's light
//   colour, bottom and right edges in its dark colour), so all four edges
//   show against the face in any palette, also on a page as light as the
//   light colour. Panels with a plain (flat) frame keep their look.
// - Enter and keypad Enter click a focused push button, as Space does.
#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace zembrit::ui {

// Applies all of the above to the form's controls. Call once, after the
// form's fonts are set (ApplyFontPixelHeights).
void ApplyFormLook(QWidget& form);

// The width that shows a label's whole caption in its font, margins included.
int CaptionWidth(const QLabel& label);

// The parts of ApplyFormLook, one control at a time.
void SizeToCaption(QLabel& label);
void ShowPanelFace(QFrame& panel);
void ClickOnEnter(QPushButton& button);

} // namespace zembrit::ui
