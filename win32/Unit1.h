// Unit1: the main window TForm1 and its one instance Form1, on Win32.
//
// The controls come from the form table, generated from the Qt window's form
// file ui/Unit1.ui (win32/form/), which names them, lays them out and gives
// their settings; the window binds their events to the handlers below by
// name. The window owns the memory block for its whole life. Each handler
// runs the step of its name that both windows share (window/form_steps.h),
// through the commands that the command-line tool runs too; an exception
// that leaves any handler is shown in the error box (an internal error apart
// from the system's own, see win32/handler_guard.h) and the window goes on
// as before.
//
// Text is 8-bit: the controls are ANSI controls, whose text is in the ANSI
// code page (Windows-1252).
#pragma once

#include "memblock/mem_block.h"
#include "platform/machine.h"
#include "win32/error_box.h"
#include "win32/form/form_controls.h"
#include "win32/grid/string_grid.h"
#include "win32/window_controls.h"
#include "window/form_steps.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace zembrit::win32 {

namespace workbench {
class TWorkbench;
}

class TForm1 {
public:
    // Makes the window (not yet shown) with its controls, binds the handlers,
    // then runs FormCreate. A window made with quitOnClose ends the message
    // loop when it is closed. Every command of the window runs on `machine`,
    // the one the start-up opened, which outlives the window.
    explicit TForm1(platform::Machine& machine, bool quitOnClose = false,
                    HINSTANCE instance = GetModuleHandleA(nullptr));
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    // Registers the window's class once per process and loads the common
    // controls.
    static void RegisterWindowClass(HINSTANCE instance);

    HWND Handle() const { return window_; }
    // The control of that name in the form; std::logic_error for another.
    HWND Control(std::string_view name) const { return controls_->Control(name); }
    // Brings a page to the front as a click on its tab does.
    void ShowPage(int index) { controls_->ShowPage(index); }

    // The controls, named as in the form.
    HWND PageControl1, TabSheetPrint, Panel1, EditPrintX, Label1, EditPrintY, Label2,
        EditPrintString, ButtonPrintPrint, Panel2, ButtonPrintFill, Label3, EditFill, TabSheetRead,
        TabSheetEdit, PanelEditHex;
    TStringGrid* StringGridHex;
    TStringGrid* StringGridASC;
    HWND TabSheetText, MemoAsc, TabSheetNT, ButtonNT, Label6, Label7, Panel3, ButtonReadRead,
        EditReadLength, EditReadAddress, Label4, Label5, StatusBar;

    // The block of the Read page and of both grids.
    std::unique_ptr<TMemBlock> MemBlock;
    // True except while a select-cell handler moves the other grid's cursor.
    bool SyncEnabled = false;

    // The memory workbench (win32/workbench/workbench.h).
    std::unique_ptr<workbench::TWorkbench> Workbench;

    // Replaces the modal error box (tests record the texts instead).
    void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

    // Print and Windows NT pages.
    void ButtonPrintPrintClick();
    void ButtonPrintFillClick();
    void ButtonNTClick();

    // Read page.
    void ButtonReadReadClick();

    // Hex Edit page: scrolling and cursors together.
    void StringGridHexTopLeftChanged();
    void StringGridASCTopLeftChanged();
    void StringGridHexSelectCell(int col, int row, bool& canSelect);
    void StringGridASCSelectCell(int col, int row, bool& canSelect);

    // Hex Edit page: edits.
    void StringGridHexGetEditMask(int col, int row, std::string& mask);
    void StringGridHexKeyPress(char& key);
    void StringGridHexSetEditText(int col, int row, const std::string& text);
    void StringGridASCKeyPress(char& key);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void BindControls();
    void FormCreate();
    void OnClick(std::string_view name);
    // Moves the focus for a Tab key unless the focused control takes Tab;
    // presses a focused push button for Enter.
    bool OnDialogKey(const MSG& key);
    // Ctrl+Tab and Ctrl+Shift+Tab: the next and the previous page.
    void StepPage(bool forward);

    // Runs one command: the wait cursor while it runs, and the error box for
    // an exception that leaves it (win32/handler_guard.h).
    template <typename Command> void RunCommand(Command&& command);
    // Runs a grid handler's body; an exception that leaves it is reported as
    // a command's is, without the wait cursor.
    template <typename Handler> void RunGridHandler(Handler&& handler);

    HWND window_ = nullptr;
    platform::Machine& machine_;
    bool quitOnClose_;
    std::unique_ptr<form::FormControls> controls_;
    ErrorReporter reportError_ = ShowErrorBox;
    // Made once the controls are bound.
    std::optional<TWindowControls> boxes_;
    std::optional<window::TFormSteps<TStringGrid, TStringGrid>> steps_;
};

// The program's window, made at start-up.
extern TForm1* Form1;

} // namespace zembrit::win32
