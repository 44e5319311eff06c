#include "win32/workbench/workbench_dialogs.h"

#include "platform/exception.h"
#include "win32/workbench/dialog_template.h"

#include <commdlg.h>

#include <cstring>
#include <vector>

namespace zembrit::win32::workbench {

namespace wb = window::workbench;

namespace {

// Copies unit by unit: wchar_t has 16 bits on Windows, so surrogate pairs come through unchanged.
std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

// "Raw bytes (*.bin)\0*.bin\0...\0\0", as the Save dialog takes its types.
std::wstring SaveFilter() {
    // A type "A" with patterns "*.x" and "*.y" adds "A (*.x *.y)", a null, "*.x;*.y" and a null.
    // Empty patterns are skipped, so they leave no stray separators.
    std::wstring filter;
    for (const wb::FileType& type : wb::kSaveFileTypes) {
        std::wstring shown;
        std::wstring patterns;
        for (const std::u16string_view pattern : type.patterns) {
            if (pattern.empty()) {
                continue;
            }
            shown += (shown.empty() ? L"" : L" ") + Wide(pattern);
            patterns += (patterns.empty() ? L"" : L";") + Wide(pattern);
        }
        filter += Wide(type.name) + L" (" + shown + L")";
        // The nulls are pushed as characters because appending the literal L"\0" would add
        // nothing.
        filter.push_back(L'\0');
        filter += patterns;
        filter.push_back(L'\0');
    }
    // This extra null, after the one closing the last pair, ends the whole list.
    filter.push_back(L'\0');
    return filter;
}

std::wstring AskSaveFileName(HWND parent) {
    // The zeroed buffer also means that the dialog starts with no suggested name.
    std::vector<wchar_t> name(32768, L'\0');
    // The dialog structure only points into these two strings, so they must outlive the call.
    const std::wstring filter = SaveFilter();
    const std::wstring title = Wide(wb::kSaveTitle);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = parent;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog)) {
        return {};
    }
    // Converting from the pointer stops at the first null, so the result has the name's length,
    // not the buffer's.
    return name.data();
}

void ShowNotice(HWND parent, const std::u16string& text) {
    const std::wstring wide = Wide(text);
    const std::string_view title = kApplicationTitle;
    const std::wstring caption(title.begin(), title.end());
    MessageBoxW(parent, wide.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Command ids are positions plus one, since TrackPopupMenu returns 0 when nothing is chosen.
// Separators use up a position too: with an entry, a separator and an entry, the ids are 1 and 3,
// and a choice of 3 leads back to items[2].
std::optional<wb::Action> ShowMenu(HWND grid, POINT screen, const std::vector<MenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        throw Exception("Cannot make the context menu");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (!item.entry) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring text = Wide(item.entry->text);
        if (item.entry->key) {
            // The tab puts the shortcut in the menu's right-hand column.
            text += L"\t" + Wide(wb::ShortcutText(*item.entry->key));
        }
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), i + 1, text.c_str());
    }
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       screen.x, screen.y, 0, grid, nullptr));
    DestroyMenu(menu);
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > items.size() ||
        !items[static_cast<std::size_t>(chosen - 1)].entry) {
        return std::nullopt;
    }
    return items[static_cast<std::size_t>(chosen - 1)].entry->action;
}

// --- the Go to and Find dialogs ---

struct DialogState {
    std::wstring text;
    bool textKind = false;
    bool find = false;
    const std::function<void(HWND)>* shown = nullptr;
};

std::wstring ItemText(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    // The extra unit is for the null that GetWindowTextW writes: "abc" needs 4, the call returns
    // 3, and the resize drops the null.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    const int length = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<DialogState*>(lParam);
        // Stored first, so that later WM_COMMAND messages can find the state.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, kDialogEditId, state->text.c_str());
        // Selects the whole text, so typing replaces the pattern offered from last time.
        SendDlgItemMessageW(dialog, kDialogEditId, EM_SETSEL, 0, -1);
        if (state->find) {
            // Clears the buttons in the id range and checks one, so the two ids must stay
            // adjacent.
            CheckRadioButton(dialog, kDialogHexId, kDialogTextId,
                             state->textKind ? kDialogTextId : kDialogHexId);
        }
        SetFocus(GetDlgItem(dialog, kDialogEditId));
        // The function may be present but empty, as it is by default, hence the second test.
        if (state->shown != nullptr && *state->shown) {
            (*state->shown)(dialog);
        }
        // TRUE would let the dialog manager move the focus to its own choice.
        return FALSE; // the focus is set
    }
    case WM_COMMAND: {
        auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
            // Must be read before EndDialog, while the controls exist; a cancel leaves the state
            // untouched.
            state->text = ItemText(dialog, kDialogEditId);
            // The Go to dialog has no such button, so this yields false there.
            state->textKind = IsDlgButtonChecked(dialog, kDialogTextId) == BST_CHECKED;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

INT_PTR RunDialog(HWND parent, const TDialogTemplate& layout, DialogState& state) {
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.Template(), parent, DialogProc,
                                reinterpret_cast<LPARAM>(&state));
    if (result == -1) {
        throw Exception("Cannot open the dialog");
    }
    return result;
}

} // namespace

std::optional<std::wstring> AskAddress(HWND parent, const std::function<void(HWND)>& shown) {
    TDialogTemplate layout(Wide(wb::kGoToTitle), 200, 58);
    layout.Add(TDialogTemplate::kStatic, SS_LEFT, -1, Wide(wb::kGoToPrompt), 7, 7, 186, 9);
    layout.Add(TDialogTemplate::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kDialogEditId, L"",
               7, 18, 186, 14);
    layout.Add(TDialogTemplate::kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, L"OK", 89, 38, 50,
               14);
    layout.Add(TDialogTemplate::kButton, BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, L"Cancel", 143, 38,
               50, 14);
    DialogState state;
    state.shown = &shown;
    if (RunDialog(parent, layout, state) != IDOK) {
        return std::nullopt;
    }
    // OK with nothing typed gives an empty string, which differs from the cancel's nullopt.
    return state.text;
}

std::optional<wb::FindRequest> AskFind(HWND parent, const wb::FindRequest& last,
                                       const std::function<void(HWND)>& shown) {
    TDialogTemplate layout(Wide(wb::kFindTitle), 200, 62);
    layout.Add(TDialogTemplate::kStatic, SS_LEFT, -1, Wide(wb::kFindLabel), 7, 9, 30, 9);
    layout.Add(TDialogTemplate::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kDialogEditId, L"",
               40, 7, 153, 14);
    // One Tab stop for both kinds, at the chosen one (the dialog manager's
    // rule for a group of radio buttons); the arrow keys move and choose.
    layout.Add(TDialogTemplate::kButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, kDialogHexId,
               Wide(wb::kFindHexBytes), 40, 25, 60, 10);
    layout.Add(TDialogTemplate::kButton, BS_AUTORADIOBUTTON, kDialogTextId, Wide(wb::kFindText),
               105, 25, 60, 10);
    // WS_GROUP here ends the radio group, keeping the arrow keys and automatic unchecking to the
    // two kinds.
    layout.Add(TDialogTemplate::kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, L"OK", 89,
               42, 50, 14);
    layout.Add(TDialogTemplate::kButton, BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, L"Cancel", 143, 42,
               50, 14);
    DialogState state;
    state.text = Wide(last.pattern);
    state.textKind = last.text;
    state.find = true;
    state.shown = &shown;
    if (RunDialog(parent, layout, state) != IDOK) {
        return std::nullopt;
    }
    return wb::FindRequest{std::u16string(state.text.begin(), state.text.end()), state.textKind};
}

void CopyToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        throw Exception("Cannot open the clipboard");
    }
    // Counts the closing null, which CF_UNICODETEXT needs: "ab" takes 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        if (void* data = GlobalLock(memory)) {
            std::memcpy(data, text.c_str(), bytes);
            GlobalUnlock(memory);
            // The old contents are cleared only once the new text is ready. After SetClipboardData
            // succeeds the system owns the memory, so it is freed below only when not placed.
            placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed) {
            GlobalFree(memory);
        }
    }
    // Closed before the throw, as an open clipboard would block other programs.
    CloseClipboard();
    if (!placed) {
        throw Exception("Cannot put the text on the clipboard");
    }
}

// The initializers follow the member order of WorkbenchDialogs. The lambdas are needed because a
// std::function cannot use the default for `shown`.
WorkbenchDialogs ModalWorkbenchDialogs() {
    return {AskSaveFileName,
            [](HWND parent) { return AskAddress(parent); },
            [](HWND parent, const wb::FindRequest& last) { return AskFind(parent, last); },
            ShowNotice,
            ShowErrorBox,
            ShowMenu,
            CopyToClipboard};
}

} // namespace zembrit::win32::workbench
