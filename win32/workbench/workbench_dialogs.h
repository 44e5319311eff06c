// The dialogs, boxes and menu of the Win32 window's memory workbench, each
// one a function that the workbench holds and tests replace: the file to
// save to (the system's Save dialog), the address to go to and what to find
// (dialogs made in code), the notices, the error box, a grid's context menu
// and the clipboard.
#pragma once

#include "win32/error_box.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::win32::workbench {

// An entry of a context menu as offered: none for a separator.
struct MenuItem {
    std::optional<window::workbench::Entry> entry;
    bool enabled = true;
};

struct WorkbenchDialogs {
    // The name of the file to save the block to; empty: cancelled.
    std::function<std::wstring(HWND parent)> saveFileName;
    // The typed address; none: cancelled.
    std::function<std::optional<std::wstring>(HWND parent)> goToAddress;
    // What to find, offering the last request; none: cancelled.
    std::function<std::optional<window::workbench::FindRequest>(
        HWND parent, const window::workbench::FindRequest& last)>
        find;
    // A notice (nothing found, an address outside the block).
    std::function<void(HWND parent, const std::u16string& text)> inform;
    // A failure, as the window's error box shows it.
    ErrorReporter fail;
    // A grid's context menu at a point of the screen; the chosen entry's
    // action, none when the menu was closed without a choice.
    std::function<std::optional<window::workbench::Action>(HWND grid, POINT screen,
                                                           const std::vector<MenuItem>& items)>
        contextMenu;
    // Puts a text on the clipboard.
    std::function<void(HWND owner, const std::wstring& text)> copy;
};

// The modal dialogs and boxes, the popup menu and the system's clipboard.
WorkbenchDialogs ModalWorkbenchDialogs();

// Puts a text on the system's clipboard as CF_UNICODETEXT.
void CopyToClipboard(HWND owner, const std::wstring& text);

// The Go to and Find dialogs themselves; tests reach the dialog window
// through `shown`, called once it is set up.
std::optional<std::wstring> AskAddress(HWND parent,
                                       const std::function<void(HWND dialog)>& shown = {});
std::optional<window::workbench::FindRequest>
AskFind(HWND parent, const window::workbench::FindRequest& last,
        const std::function<void(HWND dialog)>& shown = {});

// Control ids of those dialogs.
inline constexpr int kDialogEditId = 100;
inline constexpr int kDialogHexId = 101;
inline constexpr int kDialogTextId = 102;

} // namespace zembrit::win32::workbench
