// The memory workbench of the window: what a user does with a block after
// reading it, offered through shortcuts, the grids' context menu, dialogs,
// tooltips and colours only.
//
// - Save block as… (Ctrl+S): the block with its local edits, in the format of
//   the file name's extension.
// - Go to address… (Ctrl+G): both grids' cursors to the byte at an address.
// - Find… (Ctrl+F) and Find next (F3): hex bytes or a text, in address order
//   from the cursor's byte, wrapping once around the block's end; both
//   cursors to the first byte found.
// - Copy (Ctrl+C on a grid): the cursor cell's text; Copy block as hex dump.
// - Colours: bytes that the last read changed against the read before, and
//   bytes edited since the last read. Tooltips: what a byte is and was.
// - The context menu from the keyboard (the Menu key, Shift+F10) opens at the
//   cursor cell.
//
// All of it works on the bytes that the grids show: a copy taken when a
// successful Read has filled the grids, which the user's edits update. A
// failed Read leaves the grids, and so the workbench, on the block before,
// whatever the failed read has put into the window's block meanwhile.
//
// The block's actions are disabled until the first successful Read.
//
// Every action, the context menu and the tooltip and colour hooks run under
// the window's error policy (ui/handler_guard.h): the system's own exceptions
// show their message in the error box, anything else is an internal error,
// and the window goes on.
#pragma once

#include "ui/handler_guard.h"
#include "ui/workbench/workbench_dialogs.h"
#include "window/form_events.h"
#include "window/read_history.h"
#include "window/shown_block.h"
#include "window/workbench_flows.h"
#include "window/workbench_texts.h"

#include <QObject>
#include <QVariant>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QTabWidget;

namespace zembrit {
struct GridCell;
enum class GridKind;
class TMemBlock;
} // namespace zembrit

namespace zembrit::ui {

class TStringGrid;

// What the workbench works on: the window (the parent of its dialogs and the
// owner of its shortcuts), its pages, its grids, and its fields MemBlock and
// SyncEnabled. All outlive the workbench.
struct TWorkbenchPlaces {
    QWidget& window;
    QTabWidget& pages;
    QWidget& hexEditPage;
    TStringGrid& hexGrid;
    TStringGrid& charGrid;
    const std::unique_ptr<TMemBlock>& block;
    bool& syncEnabled;
};

class TWorkbench : public QObject,
                   public window::TFormEvents,
                   private window::workbench::TWorkbenchFront {
    Q_OBJECT

public:
    // Attaches to the window's grids (their menus, colours and tooltips);
    // the window owns it (its parent) and tells it of Reads and edits.
    explicit TWorkbench(const TWorkbenchPlaces& places);

    // Replaces the modal dialogs and boxes (tests answer them instead).
    void SetDialogs(WorkbenchDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The text of a byte's tooltip; tests replace it.
    using ToolTipText = std::function<QString(std::uint32_t address, std::uint8_t byte,
                                              const ByteHistory& history)>;
    void SetToolTipText(ToolTipText text) { toolTipText_ = std::move(text); }

    QAction* SaveAction() const { return save_; }
    QAction* GoToAction() const { return goTo_; }
    QAction* FindAction() const { return find_; }
    QAction* FindNextAction() const { return findNext_; }
    QAction* CopyHexDumpAction() const { return copyDump_; }

    // A Read has filled the grids: the block's actions work on what they
    // show from now on.
    void GridsFilled() override;
    // The user has edited byte `index` of the block (in the window's block,
    // through either grid).
    void ByteStored(std::int32_t index) override;

protected:
    // The context menu from the keyboard on either grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs `body` under the window's error policy, its box the workbench's
    // `fail`.
    template <typename Body> void RunGuarded(Body&& body) {
        ui::RunGuarded(&places_.window, dialogs_.fail, std::forward<Body>(body));
    }
    void ConnectGuarded(QAction* action, window::workbench::Action run);
    void AddGridMenu(TStringGrid& grid, GridKind kind);
    // The action of a menu entry; `copy` is the grid's own Copy.
    QAction* ActionOf(window::workbench::Action action, QAction* copy) const;
    QVariant Decoration(GridKind kind, int col, int row, int role, const TStringGrid& grid) const;
    // Decoration, whose fault is reported once, after the event that asked.
    QVariant GuardedDecoration(GridKind kind, int col, int row, int role,
                               const TStringGrid& grid) const;

    // The flows' front (window/workbench_flows.h): Qt's dialogs, boxes,
    // clipboard and cursor moves.
    std::optional<std::filesystem::path> AskSaveFile() override;
    std::optional<std::string> AskGoToAddress() override;
    std::optional<window::workbench::FindRequest>
    AskFind(const window::workbench::FindRequest& last) override;
    void Inform(std::u16string_view notice) override;
    void CopyText(std::u16string_view text) override;
    void MoveCursors(const GridCell& hexCell) override;
    GridCell HexCursor() const override;
    void ShownChanged(bool afterRead) override;

    // The grid's context menu at its cursor cell.
    void OpenMenuAtCursor(TStringGrid& grid);

    TWorkbenchPlaces places_;
    WorkbenchDialogs dialogs_;
    ToolTipText toolTipText_;
    // The flows and the bytes that the grids show.
    window::workbench::TWorkbenchFlows flows_;
    mutable bool decorationFailed_ = false;
    QAction* save_ = nullptr;
    QAction* goTo_ = nullptr;
    QAction* find_ = nullptr;
    QAction* findNext_ = nullptr;
    QAction* copyDump_ = nullptr;
};

} // namespace zembrit::ui
