// The memory workbench's flows, the same in both windows: Save block as, Go
// to address, Find and Find next, Copy block as hex dump, and the shown bytes
// that they work on, which a Read that filled the grids and each stored byte
// update (TFormEvents). A window gives the flows its dialogs, boxes, clipboard
// and cursor moves through TWorkbenchFront; its own part is only those, its
// menus and shortcuts, and its colours and tooltips over Shown().
//
// A flow raises what its steps raise (a file that cannot be written, an
// address that is no number); the window runs each under its error policy.
#pragma once

#include "memblock/grid_layout.h"
#include "memblock/mem_block.h"
#include "window/form_events.h"
#include "window/shown_block.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zembrit::window::workbench {

class TWorkbenchFront {
public:
    // The file to save to; none: the user cancelled.
    virtual std::optional<std::filesystem::path> AskSaveFile() = 0;
    // The address typed for Go to, in the window's 8-bit character set;
    // none: cancelled.
    virtual std::optional<std::string> AskGoToAddress() = 0;
    // What to find, offering `last`; none: cancelled.
    virtual std::optional<FindRequest> AskFind(const FindRequest& last) = 0;
    // A box that tells the user why nothing moved.
    virtual void Inform(std::u16string_view notice) = 0;
    // Puts a text on the clipboard.
    virtual void CopyText(std::u16string_view text) = 0;
    // Both grids' cursors to the byte of a hex grid cell, on the Hex Edit
    // page: one move of each, without the window's linking of the two.
    virtual void MoveCursors(const GridCell& hexCell) = 0;
    // The hex grid's cursor cell.
    virtual GridCell HexCursor() const = 0;
    // The shown bytes have changed: after a Read (`afterRead`) or an edit.
    virtual void ShownChanged(bool afterRead) = 0;

protected:
    ~TWorkbenchFront() = default;
};

class TWorkbenchFlows final : public TFormEvents {
public:
    // The window's block (its field MemBlock) and front outlive the flows.
    TWorkbenchFlows(TWorkbenchFront& front, const std::unique_ptr<TMemBlock>& block)
        : front_(front), block_(block) {}

    void GridsFilled() override;
    void ByteStored(std::int32_t index) override;

    // Whether an entry works now: those on the whole block only after the
    // first successful Read.
    bool Works(Action action) const { return !NeedsARead(action) || shown_.HasRead(); }
    // Runs an entry's action, when it works now. Copy, a grid's own, is the
    // window's.
    void Run(Action action);

    const TShownBlock& Shown() const { return shown_; }
    const FindRequest& LastFind() const { return lastFind_; }

private:
    void SaveBlockAs();
    void GoToAddress();
    void Find();
    void FindNext();
    void SearchFrom(std::int32_t from);
    void CopyHexDump();
    void MoveOrInform(const Move& move);
    // The index of the byte under the hex grid's cursor, -1 for none.
    std::int32_t CursorIndex() const;

    TWorkbenchFront& front_;
    const std::unique_ptr<TMemBlock>& block_;
    TShownBlock shown_;
    FindRequest lastFind_;
};

} // namespace zembrit::window::workbench
