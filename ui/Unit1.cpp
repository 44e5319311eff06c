#include "ui/Unit1.h"

#include "commands/enable_nt_port_access.h"
#include "commands/fetch.h"
#include "commands/screen.h"
#include "memblock/cell_format.h"
#include "ui/edit_text.h"
#include "ui/form_fonts.h"
#include "ui/form_look.h"
#include "ui/grid/ansi_charset.h"
#include "ui/grid_settings.h"
#include "ui/handler_guard.h"
#include "ui/wait_cursor.h"
#include "ui/workbench/workbench.h"

#include <QLatin1StringView>

#include <string>

namespace zembrit::ui {

TForm1* Form1 = nullptr;

namespace {

// Where the window's frame starts on the screen; the form file gives the
// size of its client area.
constexpr int kWindowLeft = 193;
constexpr int kWindowTop = 114;

// Sets a flag to false for the life of the guard, and back to true after.
class SyncPause {
public:
    explicit SyncPause(bool& flag) : flag_(flag) { flag_ = false; }
    SyncPause(const SyncPause&) = delete;
    SyncPause& operator=(const SyncPause&) = delete;
    ~SyncPause() { flag_ = true; }

private:
    bool& flag_;
};

// True when the grid's cell stands for no byte of the block.
bool ShowsNoByte(const TStringGrid& grid, int col, int row) {
    return grid.Cell(col, row) ==
           QLatin1StringView(NoByteText.data(), static_cast<qsizetype>(NoByteText.size()));
}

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
        commands::Fetch(*MemBlock, {
                                       [this] { return Low16In(*EditReadAddress); },
                                       [this] { return Low16In(*EditReadLength); },
                                   });
        MemBlock->ShowInGrids(*StringGridHex, *StringGridASC);
        MemoAsc->clear();
        const std::string text = MemBlock->GetText();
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
        if (ShowsNoByte(*StringGridHex, col, row)) {
            canSelect = false;
            return;
        }
        if (SyncEnabled) {
            SyncPause pause(SyncEnabled);
            StringGridASC->SetCol(col - 1);
            StringGridASC->SetRow(row);
        }
    });
}

void TForm1::StringGridASCSelectCell(int col, int row, bool& canSelect) {
    RunGridHandler([&] {
        if (ShowsNoByte(*StringGridASC, col, row)) {
            canSelect = false;
            return;
        }
        if (SyncEnabled) {
            SyncPause pause(SyncEnabled);
            StringGridHex->SetCol(col + 1);
            StringGridHex->SetRow(row);
        }
    });
}

// --- Hex Edit page: edits --------------------------------------------------------

void TForm1::StringGridHexGetEditMask(int /*col*/, int /*row*/, QString& mask) {
    RunGridHandler([&] { mask = QStringLiteral(">AA"); });
}

void TForm1::StringGridHexKeyPress(QChar& key) {
    RunGridHandler([&] {
        const bool onByte =
            !ShowsNoByte(*StringGridHex, StringGridHex->Col(), StringGridHex->Row());
        if (!onByte || !IsHexDigit(key)) {
            key = QChar(0);
        }
    });
}

void TForm1::StringGridHexSetEditText(int col, int row, const QString& text) {
    RunGridHandler([&] {
        if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1])) {
            return;
        }
        // A text pasted into the editor of a cell without a byte is not stored.
        const std::int32_t index = MemBlock->CellDataIndex(col - 1, row);
        if (index < 0) {
            return;
        }
        const std::string digits = EightBitText(text.left(2).toUpper()) + ' ';
        MemBlock->SetFromHex(digits, col, row, *StringGridASC);
        NoteByteEdited(*this, index);
    });
}

void TForm1::StringGridASCKeyPress(QChar& key) {
    // The handler takes every typed character; the grid's own editor must not
    // also put it into the cell that the cursor moves to, also when the
    // handler fails.
    const QChar typed = key;
    key = QChar(0);
    RunGridHandler([&] {
        const int col = StringGridASC->Col();
        const int row = StringGridASC->Row();
        const std::optional<char> ch = EightBitChar(typed);
        if (ShowsNoByte(*StringGridASC, col, row) || MemBlock->CellDataIndex(col, row) < 0 || !ch) {
            return;
        }
        MemBlock->SetFromChar(*ch, col, row, *StringGridHex);
        NoteByteEdited(*this, MemBlock->CellDataIndex(col, row));
        StringGridASC->SetCell(col, row, std::string_view(&*ch, 1));
        if (col < StringGridASC->ColCount() - 1) {
            StringGridASC->SetCol(col + 1);
            return;
        }
        StringGridASC->SetCol(0);
        if (row < StringGridASC->RowCount() - 1) {
            StringGridASC->SetRow(row + 1);
        } else {
            StringGridASC->SetRow(1);
            StringGridASC->SetCol(0);
        }
    });
}

} // namespace zembrit::ui
