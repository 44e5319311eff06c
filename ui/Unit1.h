// Unit1: the main window TForm1 and its one instance Form1.
//
// The controls come from the form file Unit1.ui, which names them, lays them
// out and binds their events to the handlers below by name. The window owns
// the memory block for its whole life. Each handler runs the step of its name
// that both windows share (window/form_steps.h), through the commands that
// the command-line tool runs too; an exception that leaves any handler is
// shown in the error box (an internal error apart from the system's own, see
// ui/handler_guard.h) and the window goes on as before.
#pragma once

// moc cannot parse the memory block's concepts; it needs nothing from it.
#ifndef Q_MOC_RUN
#include "memblock/mem_block.h"
#include "platform/machine.h"
#include "ui/window_controls.h"
#include "window/form_steps.h"
#endif
#include "ui/error_box.h"
#include "ui/grid/string_grid.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace zembrit::ui {

class TWorkbench;

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    // Builds the controls from the form file, binds the handlers, then runs
    // FormCreate. Every command of the window runs on `machine`, the one the
    // start-up opened, which outlives the window.
    explicit TForm1(platform::Machine& machine, QWidget* parent = nullptr);

    // The block of the Read page and of both grids.
    std::unique_ptr<TMemBlock> MemBlock;
    // True except while a select-cell handler moves the other grid's cursor.
    bool SyncEnabled = false;

    // The memory workbench (ui/workbench/workbench.h), a child of the window.
    TWorkbench* Workbench = nullptr;

    // Replaces the modal error box (tests record the texts instead).
    void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

public slots:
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
    void StringGridHexGetEditMask(int col, int row, QString& mask);
    void StringGridHexKeyPress(QChar& key);
    void StringGridHexSetEditText(int col, int row, const QString& text);
    void StringGridASCKeyPress(QChar& key);

protected:
    // The window's first paint leads to PrepareGridTexts, once, in an event
    // of its own after it.
    bool event(QEvent* event) override;

private:
    void FormCreate();
    // Has both grids lay out every text their data cells can show, so that
    // no later scroll of theirs waits for a text drawn for the first time.
    void PrepareGridTexts();

    // Runs one command: the wait cursor while it runs, and the error box for
    // an exception that leaves it (ui/handler_guard.h).
    template <typename Command> void RunCommand(Command&& command);
    // Runs a grid handler's body; an exception that leaves it is reported as
    // a command's is, without the wait cursor.
    template <typename Handler> void RunGridHandler(Handler&& handler);

    ErrorReporter reportError_ = ShowErrorBox;
    bool gridTextsPlanned_ = false;
#ifndef Q_MOC_RUN
    TWindowControls controls_{*this};
    // Made once setupUi has made the grids.
    std::optional<window::TFormSteps<TStringGrid, TStringGrid>> steps_;
#endif
};

// The program's window, made at start-up.
extern TForm1* Form1;

} // namespace zembrit::ui
