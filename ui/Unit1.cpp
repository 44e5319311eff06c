#include "ui/Unit1.h"

#include "ui/edit_text.h"
#include "ui/form_fonts.h"
#include "ui/form_look.h"
#include "ui/grid/ansi_charset.h"
#include "ui/grid_settings.h"
#include "ui/handler_guard.h"
#include "ui/wait_cursor.h"
#include "ui/workbench/workbench.h"
#include "window/cell_texts.h"
#include "window/form_texts.h"

#include <QEvent>
#include <QTimer>

#include <optional>

namespace zembrit::ui {

// Null until the start-up code sets it; the constructor does not.
TForm1* Form1 = nullptr;

TForm1::TForm1(platform::Machine& machine, QWidget* parent) : QWidget(parent) {
    setupUi(this);
    steps_.emplace(machine, controls_, *StringGridHex, *StringGridASC, MemBlock, SyncEnabled);
    ApplyFontPixelHeights(*this);
    ApplyFormLook(*this);
    ApplyGridSettings(*StringGridHex);
    ApplyGridSettings(*StringGridASC);
    move(window::kFormPlace.left, window::kFormPlace.top);
    StatusBar->showMessage(QString::fromLatin1(window::kStatusText));
    FormCreate();
    Workbench = new TWorkbench({*this, *PageControl1, *TabSheetEdit, *StringGridHex, *StringGridASC,
                                MemBlock, SyncEnabled});
    steps_->SetEvents(Workbench);
}

void TForm1::FormCreate() {
    steps_->FormCreate();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !gridTextsPlanned_) {
        gridTextsPlanned_ = true;
        QTimer::singleShot(0, this, &TForm1::PrepareGridTexts);
    }
    return QWidget::event(event);
}

void TForm1::PrepareGridTexts() {
    // One grid per event, so that neither holds up a click for long.
    StringGridHex->PrepareTexts(window::DataCellTexts(GridKind::Hex));
    QTimer::singleShot(
        0, this, [this] { StringGridASC->PrepareTexts(window::DataCellTexts(GridKind::Chars)); });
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

void TForm1::StringGridHexGetEditMask(int /*col*/, int /*row*/, QString& mask) {
    RunGridHandler([&] { mask = AnsiToText(steps_->StringGridHexGetEditMask()); });
}

void TForm1::StringGridHexKeyPress(QChar& key) {
    RunGridHandler([&] {
        const std::optional<char> ch = EightBitChar(key);
        if (!ch || !steps_->StringGridHexKeyPress(*ch)) {
            key = QChar(0);
        }
    });
}

void TForm1::StringGridHexSetEditText(int col, int row, const QString& text) {
    RunGridHandler([&] { steps_->StringGridHexSetEditText(col, row, EightBitText(text)); });
}

void TForm1::StringGridASCKeyPress(QChar& key) {
    // The handler takes every typed character; the grid's own editor must not
    // also put it into the cell that the cursor moves to, also when the
    // handler fails.
    const QChar typed = key;
    key = QChar(0);
    RunGridHandler([&] {
        if (const std::optional<char> ch = EightBitChar(typed)) {
            steps_->StringGridASCKeyPress(*ch);
        }
    });
}

} // namespace zembrit::ui
