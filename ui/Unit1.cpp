#include "ui/Unit1.h"

#include "commands/enable_nt_port_access.h"
#include "commands/screen.h"
#include "ui/edit_text.h"
#include "ui/form_fonts.h"
#include "ui/form_look.h"
#include "ui/grid/ansi_charset.h"
#include "ui/grid_settings.h"
#include "ui/handler_guard.h"
#include "ui/wait_cursor.h"
#include "ui/workbench/workbench.h"
#include "window/fetch_into_grids.h"
#include "window/grid_edits.h"
#include "window/grid_link.h"

#include <string>

namespace zembrit::ui {

TForm1* Form1 = nullptr;

namespace {

// Where the window's frame starts on the screen; the form file gives the
// size of its client area.
constexpr int kWindowLeft = 193;
constexpr int kWindowTop = 114;

// The number in an edit box, as the low bits that a command takes.
std::uint8_t Low8In(const QLineEdit& edit) {
    return static_cast<std::uint8_t>(NumberIn(edit));
}
std::uint16_t Low16In(const QLineEdit& edit) {
    return static_cast<std::uint16_t>(NumberIn(edit));
}

} // namespace

TForm1::TForm1(platform::Machine& machine, QWidget* parent) : QWidget(parent), machine_(machine) {
    setupUi(this);
    ApplyFontPixelHeights(*this);
    ApplyFormLook(*this);
    ApplyGridSettings(*StringGridHex);
    ApplyGridSettings(*StringGridASC);
    move(kWindowLeft, kWindowTop);
    StatusBar->showMessage(QStringLiteral("V1.0"));
    FormCreate();
    AttachWorkbench(*this);
}

void TForm1::FormCreate() {
    MemBlock = commands::CreateViewBlock(machine_);
    SyncEnabled = true;
}

template <typename Command> void TForm1::RunCommand(Command&& command) {
    // The wait cursor is gone before the modal box shows.
    RunGuarded(this, reportError_, [&command] {
        WaitCursor wait;
        command();
    });
}

template <typename Handler> void TForm1::RunGridHandler(Handler&& handler) {
    RunGuarded(this, reportError_, std::forward<Handler>(handler));
}

// --- Print and Windows NT pages ----------------------------------------------

void TForm1::ButtonPrintPrintClick() {
    RunCommand([this] {
        commands::Print(machine_, {
                                      [this] { return Low8In(*EditPrintY); },
                                      [this] { return Low8In(*EditPrintX); },
                                      [this] { return EightBitText(EditPrintString->text()); },
                                  });
    });
}

void TForm1::ButtonPrintFillClick() {
    RunCommand([this] { commands::Fill(machine_, [this] { return Low8In(*EditFill); }); });
}

void TForm1::ButtonNTClick() {
    RunCommand([this] { commands::EnableNtPortAccess(machine_); });
}

// --- Read page ----------------------------------------------------------------

void TForm1::ButtonReadReadClick() {
    RunCommand([this] {
        const commands::FetchSources sources{
            [this] { return Low16In(*EditReadAddress); },
            [this] { return Low16In(*EditReadLength); },
        };
        const std::string text =
            window::FetchIntoGrids(*MemBlock, sources, *StringGridHex, *StringGridASC);
        MemoAsc->clear();
        MemoAsc->appendPlainText(AnsiToText(text));
        MemoAsc->show();
    });
}

// --- Hex Edit page: scrolling and cursors together ----------------------------

void TForm1::StringGridHexTopLeftChanged() {
    RunGridHandler([this] { StringGridASC->SetTopRow(StringGridHex->TopRow()); });
}

void TForm1::StringGridASCTopLeftChanged() {
    RunGridHandler([this] { StringGridHex->SetTopRow(StringGridASC->TopRow()); });
}

void TForm1::StringGridHexSelectCell(int col, int row, bool& canSelect) {
    RunGridHandler([&] {
        if (!SelectHexCell(*StringGridHex, *StringGridASC, col, row, SyncEnabled)) {
            canSelect = false;
        }
    });
}

void TForm1::StringGridASCSelectCell(int col, int row, bool& canSelect) {
    RunGridHandler([&] {
        if (!SelectCharCell(*StringGridASC, *StringGridHex, col, row, SyncEnabled)) {
            canSelect = false;
        }
    });
}

// --- Hex Edit page: edits --------------------------------------------------------

void TForm1::StringGridHexGetEditMask(int /*col*/, int /*row*/, QString& mask) {
    RunGridHandler([&] { mask = AnsiToText(HexCellEditMask); });
}

void TForm1::StringGridHexKeyPress(QChar& key) {
    RunGridHandler([&] {
        const std::optional<char> ch = EightBitChar(key);
        if (!ch || !HexGridTakesKey(*StringGridHex, *ch)) {
            key = QChar(0);
        }
    });
}

void TForm1::StringGridHexSetEditText(int col, int row, const QString& text) {
    RunGridHandler([&] {
        const std::int32_t index =
            StoreHexEdit(*MemBlock, EightBitText(text), col, row, *StringGridASC);
        if (index >= 0) {
            NoteByteEdited(*this, index);
        }
    });
}

void TForm1::StringGridASCKeyPress(QChar& key) {
    // The handler takes every typed character; the grid's own editor must not
    // also put it into the cell that the cursor moves to, also when the
    // handler fails.
    const QChar typed = key;
    key = QChar(0);
    RunGridHandler([&] {
        const std::optional<char> ch = EightBitChar(typed);
        if (!ch) {
            return;
        }
        TypeIntoCharGrid(*MemBlock, *ch, *StringGridASC, *StringGridHex,
                         [this](std::int32_t index) { NoteByteEdited(*this, index); });
    });
}

} // namespace zembrit::ui
