#include "win32/Unit1.h"

#include "win32/form/form_table.h"
#include "win32/handler_guard.h"
#include "win32/message_loop.h"
#include "win32/wait_cursor.h"
#include "win32/workbench/workbench.h"
#include "window/form_texts.h"

#include <commctrl.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace zembrit::win32 {

// Starts as null; the form's constructor and destructor leave it alone.
TForm1* Form1 = nullptr;

namespace {

constexpr const char* kFormClass = "ZembritForm";
// The Hex Edit page's place among the pages.
constexpr int kHexEditPage = 2;

// The window's frame for a client area of the form's size.
RECT FrameFor(DWORD style, DWORD exStyle) {
    RECT rect{form::kForm.left, form::kForm.top, form::kForm.left + form::kForm.clientWidth,
              form::kForm.top + form::kForm.clientHeight};
    // Grows the client rectangle outwards by the borders and caption, which also moves its top
    // left corner. With a form left of 100 and a border of 8, left becomes 92, and the shift of 8
    // below brings it back to 100 without changing the size.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // The frame starts where the form places the window.
    OffsetRect(&rect, form::kForm.left - rect.left, form::kForm.top - rect.top);
    return rect;
}

} // namespace

void TForm1::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSA existing;
    // A second form in the same process finds the class already there; registering the name again
    // would fail.
    if (GetClassInfoA(instance, kFormClass, &existing)) {
        return;
    }
    // The tab and status bar classes must be registered before any control of those classes is
    // created.
    INITCOMMONCONTROLSEX common{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&common);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kFormClass;
    if (RegisterClassA(&windowClass) == 0) {
        throw std::runtime_error("Cannot register the window class");
    }
}

TForm1::TForm1(platform::Machine& machine, bool quitOnClose, HINSTANCE instance)
    : machine_(machine), quitOnClose_(quitOnClose) {
    RegisterWindowClass(instance);
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_CONTROLPARENT;
    const RECT frame = FrameFor(style, exStyle);
    window_ = CreateWindowExA(exStyle, kFormClass, form::kForm.caption, style, frame.left,
                              frame.top, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw std::runtime_error("Cannot create the window");
    }
    controls_ = std::make_unique<form::FormControls>(window_, instance);
    BindControls();
    boxes_.emplace(TWindowControls::Boxes{EditPrintX, EditPrintY, EditPrintString, EditFill,
                                          EditReadAddress, EditReadLength, MemoAsc});
    steps_.emplace(machine_, *boxes_, *StringGridHex, *StringGridASC, MemBlock, SyncEnabled);
    SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(window::kStatusText));
    FormCreate();
    Workbench = std::make_unique<workbench::TWorkbench>(
        workbench::TWorkbenchPlaces{window_, *StringGridHex, *StringGridASC, MemBlock, SyncEnabled,
                                    [this] { controls_->ShowPage(kHexEditPage); }});
    steps_->SetEvents(Workbench.get());
}

TForm1::~TForm1() {
    // The window is already gone if the user closed it, as WM_DESTROY sets window_ to null.
    // Otherwise it is destroyed here with quitOnClose_ off, so that deleting the form does not
    // post a quit message and end the message loop.
    if (window_ != nullptr) {
        quitOnClose_ = false;
        DestroyWindow(window_);
    }
}

// Looks up each control by its name in the form. The button names are also the ones that OnClick
// compares, so a renamed button has to be changed in both places.
void TForm1::BindControls() {
    const auto& c = *controls_;
    PageControl1 = c.Control("PageControl1");
    TabSheetPrint = c.Control("TabSheetPrint");
    Panel1 = c.Control("Panel1");
    EditPrintX = c.Control("EditPrintX");
    Label1 = c.Control("Label1");
    EditPrintY = c.Control("EditPrintY");
    Label2 = c.Control("Label2");
    EditPrintString = c.Control("EditPrintString");
    ButtonPrintPrint = c.Control("ButtonPrintPrint");
    Panel2 = c.Control("Panel2");
    ButtonPrintFill = c.Control("ButtonPrintFill");
    Label3 = c.Control("Label3");
    EditFill = c.Control("EditFill");
    TabSheetRead = c.Control("TabSheetRead");
    TabSheetEdit = c.Control("TabSheetEdit");
    PanelEditHex = c.Control("PanelEditHex");
    StringGridHex = &c.Grid("StringGridHex");
    StringGridASC = &c.Grid("StringGridASC");
    TabSheetText = c.Control("TabSheetText");
    MemoAsc = c.Control("MemoAsc");
    TabSheetNT = c.Control("TabSheetNT");
    ButtonNT = c.Control("ButtonNT");
    Label6 = c.Control("Label6");
    Label7 = c.Control("Label7");
    Panel3 = c.Control("Panel3");
    ButtonReadRead = c.Control("ButtonReadRead");
    EditReadLength = c.Control("EditReadLength");
    EditReadAddress = c.Control("EditReadAddress");
    Label4 = c.Control("Label4");
    Label5 = c.Control("Label5");
    StatusBar = c.Control("StatusBar");

    StringGridHex->OnSelectCell = [this](int col, int row, bool& canSelect) {
        StringGridHexSelectCell(col, row, canSelect);
    };
    StringGridHex->OnKeyPress = [this](char& key) { StringGridHexKeyPress(key); };
    StringGridHex->OnGetEditMask = [this](int col, int row, std::string& mask) {
        StringGridHexGetEditMask(col, row, mask);
    };
    StringGridHex->OnSetEditText = [this](int col, int row, const std::string& text) {
        StringGridHexSetEditText(col, row, text);
    };
    StringGridHex->OnTopLeftChanged = [this] { StringGridHexTopLeftChanged(); };
    StringGridASC->OnSelectCell = [this](int col, int row, bool& canSelect) {
        StringGridASCSelectCell(col, row, canSelect);
    };
    StringGridASC->OnKeyPress = [this](char& key) { StringGridASCKeyPress(key); };
    StringGridASC->OnTopLeftChanged = [this] { StringGridASCTopLeftChanged(); };
    // A fault that leaves a grid while it handles a window message reaches
    // the error box as any handler's does.
    for (TStringGrid* grid : {StringGridHex, StringGridASC}) {
        // Rethrowing inside RunGuarded turns the stored exception back into a live one, so it
        // takes the same path to reportError_ as a fault thrown in a handler.
        grid->OnError = [this](std::exception_ptr error) {
            RunGuarded(window_, reportError_, [&error] { std::rethrow_exception(error); });
        };
    }
}

void TForm1::FormCreate() {
    steps_->FormCreate();
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // True for messages that arrive before WM_NCCREATE, while the constructor is still creating
    // controls, and after WM_DESTROY has cleared the user data. Dispatch can therefore rely on
    // controls_ being there.
    if (form == nullptr || form->controls_ == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return form->Dispatch(message, wParam, lParam);
}

LRESULT TForm1::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Workbench) {
        if (const std::optional<LRESULT> answer =
                Workbench->OnWindowMessage(message, wParam, lParam)) {
            return *answer;
        }
    }
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            OnClick(controls_->NameOf(LOWORD(wParam)));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->hwndFrom == PageControl1 && notice->code == TCN_SELCHANGE) {
            controls_->ShowPage(static_cast<int>(SendMessageA(PageControl1, TCM_GETCURSEL, 0, 0)));
            return 0;
        }
        break;
    }
    case kDialogKeyMessage:
        return OnDialogKey(*reinterpret_cast<const MSG*>(lParam)) ? TRUE : FALSE;
    case WM_DESTROY:
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        if (quitOnClose_) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

void TForm1::OnClick(std::string_view name) {
    if (name == "ButtonPrintPrint") {
        ButtonPrintPrintClick();
    } else if (name == "ButtonPrintFill") {
        ButtonPrintFillClick();
    } else if (name == "ButtonNT") {
        ButtonNTClick();
    } else if (name == "ButtonReadRead") {
        ButtonReadReadClick();
    }
}

void TForm1::StepPage(bool forward) {
    const int count = static_cast<int>(SendMessageA(PageControl1, TCM_GETITEMCOUNT, 0, 0));
    if (count <= 0) {
        return;
    }
    const int current = static_cast<int>(SendMessageA(PageControl1, TCM_GETCURSEL, 0, 0));
    controls_->ShowPage((current + (forward ? 1 : count - 1)) % count);
    // A focus left on the page now hidden goes to the page control, as a
    // click on its tab would put it, so that the keys go on reaching the form.
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsWindowVisible(focus)) {
        SetFocus(PageControl1);
    }
}

bool TForm1::OnDialogKey(const MSG& key) {
    if (GetKeyState(VK_MENU) < 0) {
        return false;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        // Ctrl+Tab and Ctrl+Shift+Tab change pages, as in the Qt window.
        if (key.wParam != VK_TAB) {
            return false;
        }
        StepPage(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (key.wParam == VK_RETURN) {
        // Enter clicks a focused push button, as Space does.
        if ((SendMessageA(key.hwnd, WM_GETDLGCODE, 0, 0) &
             (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) {
            return false;
        }
        OnClick(controls_->NameOf(GetDlgCtrlID(key.hwnd)));
        return true;
    }
    // A grid that moves its cursor on Tab keeps it, in its editor too; the
    // text box gives the focus on (its Tab changes the focus).
    MSG probe = key;
    const LRESULT code =
        SendMessageA(key.hwnd, WM_GETDLGCODE, key.wParam, reinterpret_cast<LPARAM>(&probe));
    const bool inGrid = TStringGrid::FromHandle(key.hwnd) != nullptr ||
                        TStringGrid::FromHandle(GetParent(key.hwnd)) != nullptr;
    if ((code & DLGC_WANTTAB) != 0 || (inGrid && (code & DLGC_WANTMESSAGE) != 0)) {
        return false;
    }
    HWND next = controls_->NextTabStop(key.hwnd, GetKeyState(VK_SHIFT) < 0);
    if (next == nullptr) {
        return false;
    }
    SetFocus(next);
    if ((SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0 && next != MemoAsc) {
        SendMessageA(next, EM_SETSEL, 0, -1);
    }
    return true;
}

template <typename Command> void TForm1::RunCommand(Command&& command) {
    // The wait cursor is gone before the modal box shows.
    RunGuarded(window_, reportError_, [&command] {
        WaitCursor wait;
        command();
    });
}

// Like RunCommand but without the wait cursor, for the callbacks that the grids make on cursor
// steps, keys and scrolling.
template <typename Handler> void TForm1::RunGridHandler(Handler&& handler) {
    RunGuarded(window_, reportError_, std::forward<Handler>(handler));
}

// --- Print and Windows NT pages ----------------------------------------------

void TForm1::ButtonPrintPrintClick() {
    RunCommand([this] { steps_->ButtonPrintPrintClick(); });
}

void TForm1::ButtonPrintFillClick() {
    RunCommand([this] { steps_->ButtonPrintFillClick(); });
}

void TForm1::ButtonNTClick() {
    RunCommand([this] { steps_->ButtonNTClick(); });
}

// --- Read page ----------------------------------------------------------------

void TForm1::ButtonReadReadClick() {
    RunCommand([this] { steps_->ButtonReadReadClick(); });
}

// --- Hex Edit page: scrolling and cursors together ----------------------------

void TForm1::StringGridHexTopLeftChanged() {
    RunGridHandler([this] { steps_->StringGridHexTopLeftChanged(); });
}

void TForm1::StringGridASCTopLeftChanged() {
    RunGridHandler([this] { steps_->StringGridASCTopLeftChanged(); });
}

void TForm1::StringGridHexSelectCell(int col, int row, bool& canSelect) {
    RunGridHandler([&] {
        if (!steps_->StringGridHexSelectCell(col, row)) {
            canSelect = false;
        }
    });
}

void TForm1::StringGridASCSelectCell(int col, int row, bool& canSelect) {
    RunGridHandler([&] {
        if (!steps_->StringGridASCSelectCell(col, row)) {
            canSelect = false;
        }
    });
}

// --- Hex Edit page: edits --------------------------------------------------------

void TForm1::StringGridHexGetEditMask(int /*col*/, int /*row*/, std::string& mask) {
    RunGridHandler([&] { mask = steps_->StringGridHexGetEditMask(); });
}

void TForm1::StringGridHexKeyPress(char& key) {
    RunGridHandler([&] {
        if (!steps_->StringGridHexKeyPress(key)) {
            key = '\0';
        }
    });
}

void TForm1::StringGridHexSetEditText(int col, int row, const std::string& text) {
    RunGridHandler([&] { steps_->StringGridHexSetEditText(col, row, text); });
}

void TForm1::StringGridASCKeyPress(char& key) {
    // The handler takes every typed character; the grid's own editor must not
    // also put it into the cell that the cursor moves to, also when the
    // handler fails.
    const char typed = key;
    key = '\0';
    RunGridHandler([&] { steps_->StringGridASCKeyPress(typed); });
}

} // namespace zembrit::win32
