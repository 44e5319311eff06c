#include "ui/Unit1.h"

#include "app/port_advice.h"
#include "platform/exception.h"
#include "remote/remote64.h"
#include "ui/edit_text.h"
#include "ui/form_fonts.h"
#include "ui/grid_settings.h"
#include "ui/wait_cursor.h"

#include <exception>
#include <string>

namespace zembrit::ui {

TForm1* Form1 = nullptr;

namespace {

// A grid cell that stands for no byte of the block.
const QString kNoByte = QStringLiteral("**");

// Where the window's frame starts on the screen; the form file gives the
// size of its client area.
constexpr int kWindowLeft = 193;
constexpr int kWindowTop = 114;

// The length of the fill text: every cell of the remote screen.
constexpr int kFillLength = 264;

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

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    ApplyFontPixelHeights(*this);
    ApplyGridSettings(*StringGridHex);
    ApplyGridSettings(*StringGridASC);
    move(kWindowLeft, kWindowTop);
    StatusBar->showMessage(QStringLiteral("V1.0"));
    FormCreate();
}

void TForm1::FormCreate() {
    MemBlock = TMemBlock::Create();
    MemBlock->SwapBytes = true;
    SyncEnabled = true;
}

template <typename Command> void TForm1::RunCommand(Command&& command) {
    QString failure;
    try {
        WaitCursor wait;
        command();
        return;
    } catch (const EPortAccess& e) {
        failure = ErrorBoxText(app::PortAccessText(e, app::FrontEnd::Window));
    } catch (const Exception& e) {
        failure = ErrorBoxText(e.Message());
    } catch (const std::exception& e) {
        failure = ErrorBoxText(e.what());
    }
    // The wait cursor is gone by now; the box is modal.
    reportError_(this, failure);
}

// --- Print and Windows NT pages ----------------------------------------------

void TForm1::ButtonPrintPrintClick() {
    RunCommand([this] {
        const auto remote = TRemote64::Create();
        remote->Reset();
        const std::int32_t y = NumberIn(*EditPrintY);
        const std::int32_t x = NumberIn(*EditPrintX);
        const std::string text = EightBitText(EditPrintString->text());
        remote->PrintAt(text, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    });
}

void TForm1::ButtonPrintFillClick() {
    RunCommand([this] {
        const auto remote = TRemote64::Create();
        std::string text;
        text.reserve(kFillLength);
        for (int i = 0; i < kFillLength; ++i) {
            text.push_back(static_cast<char>(static_cast<std::uint8_t>(NumberIn(*EditFill))));
        }
        remote->Reset();
        remote->PrintAt(text, 0, 0);
    });
}

void TForm1::ButtonNTClick() {
    RunCommand([] {
        const auto remote = TRemote64::Create();
        remote->EnableNTPortAccess();
    });
}

// --- Read page ----------------------------------------------------------------

void TForm1::ButtonReadReadClick() {
    RunCommand([this] {
        const std::int32_t address = NumberIn(*EditReadAddress);
        const std::int32_t length = NumberIn(*EditReadLength);
        MemBlock->Fetch(static_cast<std::uint16_t>(address), static_cast<std::uint16_t>(length));
        MemBlock->ShowInGrids(*StringGridHex, *StringGridASC);
        MemoAsc->clear();
        const std::string text = MemBlock->GetText();
        MemoAsc->appendPlainText(
            QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        MemoAsc->show();
    });
}

// --- Hex Edit page: scrolling and cursors together ----------------------------

void TForm1::StringGridHexTopLeftChanged() {
    StringGridASC->SetTopRow(StringGridHex->TopRow());
}

void TForm1::StringGridASCTopLeftChanged() {
    StringGridHex->SetTopRow(StringGridASC->TopRow());
}

void TForm1::StringGridHexSelectCell(int col, int row, bool& canSelect) {
    if (StringGridHex->Cell(col, row) == kNoByte) {
        canSelect = false;
        return;
    }
    if (SyncEnabled) {
        SyncPause pause(SyncEnabled);
        StringGridASC->SetCol(col - 1);
        StringGridASC->SetRow(row);
    }
}

void TForm1::StringGridASCSelectCell(int col, int row, bool& canSelect) {
    if (StringGridASC->Cell(col, row) == kNoByte) {
        canSelect = false;
        return;
    }
    if (SyncEnabled) {
        SyncPause pause(SyncEnabled);
        StringGridHex->SetCol(col + 1);
        StringGridHex->SetRow(row);
    }
}

// --- Hex Edit page: edits --------------------------------------------------------

void TForm1::StringGridHexGetEditMask(int /*col*/, int /*row*/, QString& mask) {
    mask = QStringLiteral(">AA");
}

void TForm1::StringGridHexKeyPress(QChar& key) {
    const bool onByte = StringGridHex->Cell(StringGridHex->Col(), StringGridHex->Row()) != kNoByte;
    if (!onByte || !IsHexDigit(key)) {
        key = QChar(0);
    }
}

void TForm1::StringGridHexSetEditText(int col, int row, const QString& text) {
    if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1])) {
        return;
    }
    // A text pasted into the editor of a cell without a byte is not stored.
    if (MemBlock->CellDataIndex(col - 1, row) < 0) {
        return;
    }
    const std::string digits = EightBitText(text.left(2).toUpper()) + ' ';
    MemBlock->SetFromHex(digits, col, row, *StringGridASC);
}

void TForm1::StringGridASCKeyPress(QChar& key) {
    const int col = StringGridASC->Col();
    const int row = StringGridASC->Row();
    const std::optional<char> ch = EightBitChar(key);
    // The handler takes every typed character; the grid's own editor must not
    // also put it into the cell that the cursor moves to.
    key = QChar(0);
    if (StringGridASC->Cell(col, row) == kNoByte || MemBlock->CellDataIndex(col, row) < 0 || !ch) {
        return;
    }
    MemBlock->SetFromChar(*ch, col, row, *StringGridHex);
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
}

} // namespace zembrit::ui
