/*
 * Builds the controls in one pass over kControls, then answers lookups by name, id and tab order.
 * A control's table index ties these together: handles_ is addressed by it, and the window id is
 * derived from it. A row's parent must stand before it in the table, because the parent's handle
 * is read from handles_ while the table is still being walked. Grids and fonts made on the way are
 * held until the destructor, and ShowPage addresses the pages in the order they were made.
 */
#include "win32/form/form_controls.h"

#include "win32/form/container_window.h"
#include "win32/form/form_table.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zembrit::win32::form {

namespace {

constexpr int kControlCount = static_cast<int>(std::size(kControls));

HMENU IdOf(int index) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index));
}

HWND CreateChild(const char* windowClass, DWORD style, DWORD exStyle, const ControlSpec& spec,
                 HWND parent, int index, HINSTANCE instance) {
    return CreateWindowExA(exStyle, windowClass, spec.text, WS_CHILD | WS_VISIBLE | style,
                           spec.left, spec.top, spec.width, spec.height, parent, IdOf(index),
                           instance, nullptr);
}

// Looks up a grid's settings by its control name, so each Grid row in kControls needs a row of the
// same name in kGrids; without one the constructor throws.
const GridSpec& GridSettings(const char* name) {
    for (const GridSpec& grid : kGrids) {
        if (std::strcmp(grid.name, name) == 0) {
            return grid;
        }
    }
    throw std::logic_error(std::string("The form gives no settings for grid ") + name);
}

// A label keeps its top-left corner and height and grows in width until its
// whole caption shows in its font: the form's widths were measured with the
// original font, and its stand-in may be wider.
void SizeToCaption(HWND label, const ControlSpec& spec, HFONT font) {
    HDC dc = GetDC(label);
    // The font must be selected into the device context before measuring, or the extent would be
    // that of the context's default font.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, spec.text, static_cast<int>(std::strlen(spec.text)), &extent);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // With a width of 40, a caption 52 pixels wide widens the label to 52, while one of 30 leaves
    // it at 40.
    if (extent.cx > spec.width) {
        SetWindowPos(label, nullptr, 0, 0, extent.cx, spec.height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

FormControls::FormControls(HWND window, HINSTANCE instance) {
    RegisterContainerClass(instance);
    handles_.assign(kControlCount, nullptr);
    // One font per family and height, as the form gives them.
    std::vector<std::pair<FontSpec, HFONT>> made;
    // Returns the font made earlier for the same family and height, or makes one. Each handle
    // enters fonts_ once, so the destructor deletes it once however many controls share it.
    auto fontFor = [&](const FontSpec& font) {
        for (const auto& [spec, handle] : made) {
            if (spec.pixelHeight == font.pixelHeight &&
                std::strcmp(spec.family, font.family) == 0) {
                return handle;
            }
        }
        // A negative height asks for the character height without internal leading; a pixelHeight
        // of 13 is passed as -13.
        HFONT handle = CreateFontA(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.family);
        made.emplace_back(font, handle);
        fonts_.push_back(handle);
        return handle;
    };

    for (int index = 0; index < kControlCount; ++index) {
        const ControlSpec& spec = kControls[index];
        // A negative parent index stands for the form's window itself.
        HWND parent = spec.parent < 0 ? window : handles_[static_cast<std::size_t>(spec.parent)];
        HFONT font = fontFor(spec.font);
        HWND handle = nullptr;
        switch (spec.kind) {
        case Kind::PageControl: {
            handle = CreateChild(WC_TABCONTROLA, WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 WS_EX_CONTROLPARENT, spec, parent, index, instance);
            // The tabs take their height from the font, so it is set before any page asks for the
            // area below them.
            SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // The pages' captions, so that the pages can be made inside the
            // area that the tabs leave.
            int page = 0;
            // Looks ahead in the table for this control's pages. Tabs are inserted in table order,
            // the same order in which the pages later enter pages_, so one index serves both.
            for (int child = index + 1; child < kControlCount; ++child) {
                if (kControls[child].parent == index && kControls[child].kind == Kind::Page) {
                    TCITEMA item{};
                    item.mask = TCIF_TEXT;
                    item.pszText = const_cast<char*>(kControls[child].text);
                    SendMessageA(handle, TCM_INSERTITEMA, static_cast<WPARAM>(page++),
                                 reinterpret_cast<LPARAM>(&item));
                }
            }
            ForwardChildNotifications(handle);
            break;
        }
        case Kind::Page: {
            RECT area;
            GetClientRect(parent, &area);
            // With FALSE the message turns the control's whole client rectangle into the display
            // area that the tabs leave free. The page takes its place from this, not from its row
            // in the table.
            SendMessageA(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
            handle = CreateContainer(parent, kFirstControlId + index, area.left, area.top,
                                     area.right - area.left, area.bottom - area.top,
                                     ContainerFrame::None, instance);
            pages_.push_back(handle);
            break;
        }
        case Kind::Panel:
            handle = CreateContainer(
                parent, kFirstControlId + index, spec.left, spec.top, spec.width, spec.height,
                spec.plainFrame ? ContainerFrame::Plain : ContainerFrame::Raised, instance);
            break;
        case Kind::Label:
            handle = CreateChild("STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, spec, parent, index,
                                 instance);
            break;
        case Kind::Edit:
            handle = CreateChild("EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, spec,
                                 parent, index, instance);
            break;
        case Kind::Button:
            handle =
                CreateChild("BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, spec, parent, index, instance);
            break;
        case Kind::Memo:
            handle = CreateChild(
                "EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                WS_EX_CLIENTEDGE, spec, parent, index, instance);
            break;
        case Kind::Grid: {
            auto grid = std::make_unique<TStringGrid>(parent, kFirstControlId + index, spec.left,
                                                      spec.top, spec.width, spec.height);
            const GridSpec& settings = GridSettings(spec.name);
            grid->SetColCount(settings.colCount);
            grid->SetRowCount(settings.rowCount);
            grid->SetFixedCols(settings.fixedCols);
            grid->SetFixedRows(settings.fixedRows);
            grid->SetDefaultColWidth(settings.defaultColWidth);
            grid->SetDefaultRowHeight(settings.defaultRowHeight);
            grid->SetTabMovesToNextCell(settings.tabMovesToNextCell);
            grid->SetEditable(settings.editable);
            grid->SetScrollBars(settings.scrollBars, settings.scrollBars);
            grid->SetFont(font);
            handle = grid->Handle();
            SetWindowLongPtrA(handle, GWL_STYLE, GetWindowLongPtrA(handle, GWL_STYLE) | WS_TABSTOP);
            grids_.push_back(std::move(grid));
            break;
        }
        case Kind::StatusBar:
            handle = CreateChild(STATUSCLASSNAMEA, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
                                 0, spec, parent, index, instance);
            {
                // One panel over the whole width.
                int rightEdges[] = {-1};
                // A right edge of -1 extends the panel to the end of the bar.
                SendMessageA(handle, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(rightEdges));
            }
            break;
        }
        if (handle == nullptr) {
            throw std::runtime_error(std::string("Cannot create the control ") + spec.name);
        }
        SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (spec.kind == Kind::Label) {
            // Runs once the control exists with its font, and can only widen it.
            SizeToCaption(handle, spec, font);
        }
        if (!spec.shownAtStart) {
            ShowWindow(handle, SW_HIDE);
        }
        // Stored before the next row is handled, since that row may name this control as its
        // parent.
        handles_[static_cast<std::size_t>(index)] = handle;
    }
    // Containers are created visible, so this also hides every page but the first.
    ShowPage(0);
}

FormControls::~FormControls() {
    // The grids' windows go with the form's window; the fonts only after the
    // controls that use them.
    grids_.clear();
    for (HFONT font : fonts_) {
        DeleteObject(font);
    }
}

int FormControls::IndexOf(std::string_view name) const {
    for (int index = 0; index < kControlCount; ++index) {
        if (name == kControls[index].name) {
            return index;
        }
    }
    throw std::logic_error("The form has no control " + std::string(name));
}

HWND FormControls::Control(std::string_view name) const {
    return handles_[static_cast<std::size_t>(IndexOf(name))];
}

TStringGrid& FormControls::Grid(std::string_view name) const {
    HWND handle = Control(name);
    for (const auto& grid : grids_) {
        if (grid->Handle() == handle) {
            return *grid;
        }
    }
    throw std::logic_error("The control " + std::string(name) + " is no string grid");
}

std::string_view FormControls::NameOf(int id) const {
    const int index = id - kFirstControlId;
    // Ids from elsewhere land here too: with kFirstControlId at 100, id 103 gives index 3, while
    // 99 gives -1 and an empty name.
    if (index < 0 || index >= kControlCount) {
        return {};
    }
    return kControls[index].name;
}

// Collects the tab stops by counting tabOrder up from 0 and stops at the first number no control
// has. The numbers must therefore run without a gap: with 0, 1 and 3 the last would not be
// reached.
HWND FormControls::NextTabStop(HWND focus, bool backward) const {
    std::vector<HWND> order;
    for (int place = 0;; ++place) {
        const auto at =
            std::find_if(std::begin(kControls), std::end(kControls),
                         [place](const ControlSpec& spec) { return spec.tabOrder == place; });
        if (at == std::end(kControls)) {
            break;
        }
        order.push_back(handles_[static_cast<std::size_t>(at - std::begin(kControls))]);
    }
    // The focus is on a tab stop or inside one (a grid's editor).
    auto current = order.end();
    // Climbs from the focused window through its parents until one is a tab stop; past the top,
    // GetParent gives null and the search ends.
    for (HWND window = focus; window != nullptr && current == order.end();
         window = GetParent(window)) {
        current = std::find(order.begin(), order.end(), window);
    }
    if (current == order.end()) {
        return nullptr;
    }
    const std::size_t count = order.size();
    std::size_t at = static_cast<std::size_t>(current - order.begin());
    // Stops short of a full round, so the starting control is not returned; if no other can take
    // the focus, the result is null.
    for (std::size_t step = 1; step < count; ++step) {
        // Wraps at both ends. Adding count first keeps the unsigned value from going below zero:
        // of 5 stops, backward from 0 gives (0 + 5 - 1) % 5 = 4.
        at = backward ? (at + count - 1) % count : (at + 1) % count;
        // IsWindowVisible is also false for a control whose parent is hidden, which leaves out the
        // controls on pages that are not in front.
        if (IsWindowVisible(order[at]) && IsWindowEnabled(order[at])) {
            return order[at];
        }
    }
    return nullptr;
}

void FormControls::ShowPage(int index) {
    // An index without a page changes nothing, including the -1 a tab control reports when no tab
    // is selected.
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        return;
    }
    HWND pageControl = GetParent(pages_[static_cast<std::size_t>(index)]);
    // Selecting a tab by message sends no TCN_SELCHANGE, so the pages have to be shown and hidden
    // here.
    SendMessageA(pageControl, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        ShowWindow(pages_[page], static_cast<int>(page) == index ? SW_SHOW : SW_HIDE);
    }
}

} // namespace zembrit::win32::form
