// The shape of the window's form table (form_table.h, generated at build
// time from the Qt window's form file ui/Unit1.ui, so that the two windows
// cannot drift apart).
#pragma once

namespace zembrit::win32::form {

enum class Kind { PageControl, Page, Panel, Label, Edit, Button, Grid, Memo, StatusBar };

struct FontSpec {
    const char* family;
    // Character height in pixels.
    int pixelHeight;
};

// The window: caption, where its frame starts on the screen, the size of its
// client area, and the font of every control without one of its own.
struct FormSpec {
    const char* caption;
    int left;
    int top;
    int clientWidth;
    int clientHeight;
    FontSpec font;
};

// One control, in creation order (a parent before its children, siblings in
// tab order).
struct ControlSpec {
    const char* name;
    Kind kind;
    // Index in the table of the parent control; -1 for the window itself.
    int parent;
    // Within the parent's client area; zero for a page, which fills its page
    // control.
    int left;
    int top;
    int width;
    int height;
    // Caption of a label, button or page; text of an edit box.
    const char* text;
    FontSpec font;
    // Place in the window's tab order; -1 for no tab stop.
    int tabOrder;
    bool shownAtStart;
    // A flat one-pixel frame instead of the raised bevel.
    bool plainFrame;
};

// The settings of a string grid, by name.
struct GridSpec {
    const char* name;
    int colCount;
    int rowCount;
    int fixedCols;
    int fixedRows;
    int defaultColWidth;
    int defaultRowHeight;
    bool tabMovesToNextCell;
    bool editable;
    bool scrollBars;
};

} // namespace zembrit::win32::form
