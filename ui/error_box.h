// How a failed command reaches the user: an error box with the message and a
// full stop, the critical icon, one OK button and the application title.
#pragma once

#include "window/form_texts.h"

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace zembrit::ui {

// The application's title: the caption of every error box.
inline const QString kApplicationTitle = QString::fromLatin1(window::kApplicationTitle);

// A box's 8-bit text (window/error_text.h) as shown: UTF-8 where it is valid
// UTF-8, else Latin-1.
QString BoxText(std::string_view text);

// The box's text for an exception message (window::ErrorBoxText), as shown.
QString ErrorBoxText(std::string_view message);

// Shows a box text to the user. The window holds one; tests install a
// recorder in place of the modal box.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

// The modal message box: caption kApplicationTitle, critical icon, OK.
void ShowErrorBox(QWidget* parent, const QString& text);

} // namespace zembrit::ui
