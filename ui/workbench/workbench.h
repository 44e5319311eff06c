// The memory workbench of the window: what a user does with a block after
// reading it, offered through shortcuts, the grids' context menu, dialogs,
// tooltips and colours only.
//
// - Save block as… (Ctrl+S): the block with its local edits, in the format of
//   the file name's extension.
// - Go to address… (Ctrl+G): the hex grid's cursor to the byte at an address
//   (the character grid's cursor follows through the window's linking).
// - Find… (Ctrl+F) and Find next (F3): hex bytes or a text, in address order
//   from the cursor's byte, wrapping once around the block's end.
// - Copy (Ctrl+C on a grid): the cursor cell's text; Copy block as hex dump.
// - Colours: bytes that the last read changed against the read before, and
//   bytes edited since the last read. Tooltips: what a byte is and was.
//
// The block's actions are disabled until the first successful Read.
#pragma once

#include "memblock/read_history.h"
#include "ui/workbench/workbench_dialogs.h"

#include <QObject>
#include <QVariant>

class QAction;

namespace zembrit::ui {

class TForm1;
class TStringGrid;

class TWorkbench : public QObject {
    Q_OBJECT

public:
    // Attaches to the window's Read button and grids; the window owns it.
    explicit TWorkbench(TForm1& form);

    // Replaces the modal dialogs and boxes (tests answer them instead).
    void SetDialogs(WorkbenchDialogs dialogs) { dialogs_ = std::move(dialogs); }

    QAction* SaveAction() const { return save_; }
    QAction* GoToAction() const { return goTo_; }
    QAction* FindAction() const { return find_; }
    QAction* FindNextAction() const { return findNext_; }
    QAction* CopyHexDumpAction() const { return copyDump_; }

private:
    void AddGridMenu(TStringGrid& grid, int firstDataColumn);
    void AfterReadClick();
    QVariant Decoration(int dataColumn, int row, int role, const TStringGrid& grid) const;

    void SaveBlockAs();
    void GoToAddress();
    void Find();
    void FindNext();
    void SearchFrom(std::int32_t from);
    void CopyHexDump();

    // The hex grid's cursor to a cell in one move, on the Hex Edit page.
    void MoveHexCursor(int col, int row);
    // The index of the byte under the hex grid's cursor, -1 for none.
    std::int32_t CursorIndex() const;

    TForm1& form_;
    WorkbenchDialogs dialogs_;
    TReadHistory history_;
    FindRequest lastFind_;
    bool gridsRefilled_ = false;
    QAction* save_ = nullptr;
    QAction* goTo_ = nullptr;
    QAction* find_ = nullptr;
    QAction* findNext_ = nullptr;
    QAction* copyDump_ = nullptr;
};

// Gives the window its workbench.
void AttachWorkbench(TForm1& form);

} // namespace zembrit::ui
