// How a failed command reaches the user: an error box with the message and a
// full stop, the critical icon, one OK button and the application title.
#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace zembrit::ui {

// The application's title: the caption of every error box.
inline const QString kApplicationTitle = QStringLiteral("Zembrit");

// The box's text for an exception message: the message and ".", always
// added, also behind a message that already ends in a full stop. The message
// is 8-bit text; bytes that are not UTF-8 are taken as Latin-1.
QString ErrorBoxText(std::string_view message);

// The box's text for a fault of the program itself, an exception that is none
// of the system's own: "Internal error: ", the exception's text and ".".
QString InternalErrorText(std::string_view what);

// Shows a box text to the user. The window holds one; tests install a
// recorder in place of the modal box.
using ErrorReporter = std::function<void(QWidget* parent, const QString& text)>;

// The modal message box: caption kApplicationTitle, critical icon, OK.
void ShowErrorBox(QWidget* parent, const QString& text);

} // namespace zembrit::ui
