// The dialogs and message boxes of the memory workbench, each one a function
// that the window holds and tests replace: the file to save to, the address
// to go to, what to find, the boxes that tell the user something, and a
// grid's context menu, and the clipboard that Copy puts its text on.
#pragma once

#include "window/find_request.h"

#include <QString>

#include <functional>
#include <optional>

class QPoint;
class QWidget;

namespace zembrit::ui {

// Puts a text on the system's clipboard.
void CopyToClipboard(const QString& text);

struct WorkbenchDialogs {
    // The name of the file to save the block to; an empty name: cancelled.
    std::function<QString(QWidget* parent)> saveFileName;
    // The typed address; none: cancelled.
    std::function<std::optional<QString>(QWidget* parent)> goToAddress;
    // What to find, offering the last request; none: cancelled.
    std::function<std::optional<window::workbench::FindRequest>(
        QWidget* parent, const window::workbench::FindRequest& last)>
        find;
    // A notice (nothing found, an address outside the block).
    std::function<void(QWidget* parent, const QString& text)> inform;
    // A failure (a file that could not be written, an address that is no
    // number), as the window's error box shows it.
    std::function<void(QWidget* parent, const QString& text)> fail;
    // The context menu of a grid (its actions) at a point of the screen.
    std::function<void(QWidget* grid, const QPoint& globalPos)> contextMenu;
    // Puts a text on the clipboard (Copy, Copy block as hex dump).
    std::function<void(const QString& text)> copy = CopyToClipboard;
};

// The modal dialogs and boxes.
WorkbenchDialogs ModalWorkbenchDialogs();

} // namespace zembrit::ui
