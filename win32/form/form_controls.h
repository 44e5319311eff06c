// The form's controls, made from the form table (form_table.h) inside the
// window: pages and panels as containers, edit boxes, buttons, labels, the
// multi-line text box, the string grids and the status bar, each at its
// place with its caption or text, font and place in the tab order.
//
// The pages lie inside the tab control, which shows the one that is in
// front; the Print page is in front at start. A control's id is its index in
// the table plus kFirstControlId. A label grows in width to show its whole
// caption in its font, as the Qt window's labels do.
#pragma once

#include "win32/form/form_spec.h"
#include "win32/grid/string_grid.h"

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

namespace zembrit::win32::form {

inline constexpr int kFirstControlId = 100;

class FormControls {
public:
    FormControls(HWND window, HINSTANCE instance);
    FormControls(const FormControls&) = delete;
    FormControls& operator=(const FormControls&) = delete;
    ~FormControls();

    // The control of that name; std::logic_error for a name the form lacks.
    HWND Control(std::string_view name) const;
    TStringGrid& Grid(std::string_view name) const;
    // The name of the control with that id; empty for none.
    std::string_view NameOf(int id) const;

    // The control after (or before) the one that holds `focus` in the
    // form's tab order, skipping hidden and disabled ones; null when none
    // of the form's tab stops holds the focus.
    HWND NextTabStop(HWND focus, bool backward) const;

    // Brings the page at `index` to the front and hides the others.
    void ShowPage(int index);

private:
    int IndexOf(std::string_view name) const;

    std::vector<HWND> handles_;
    std::vector<std::unique_ptr<TStringGrid>> grids_;
    std::vector<HFONT> fonts_;
    std::vector<HWND> pages_;
};

} // namespace zembrit::win32::form
