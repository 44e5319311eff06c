// The steps of the window's handlers, the same in both windows: what each
// handler of TForm1 does, with the window's controls reached through a small
// interface and its two grids through the grid concepts. Each window's TForm1
// keeps its handlers by name, runs each under its error policy (and the wait
// cursor for a command), and calls the step of the same name here; it keeps
// only its controls, dialogs, painting, event binding and message loop.
//
// Every command runs on the machine that the window was handed. The window's
// workbench hears of what it follows from the code that knows it (TFormEvents):
// the fetch into the grids tells it that a Read has filled them, the edit
// rules which byte an edit has stored.
#pragma once

#include "commands/enable_nt_port_access.h"
#include "commands/fetch.h"
#include "commands/screen.h"
#include "memblock/mem_block.h"
#include "platform/machine.h"
#include "window/fetch_into_grids.h"
#include "window/form_events.h"
#include "window/grid_edits.h"
#include "window/grid_link.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zembrit::window {

// The edit boxes that the handlers read.
enum class EditBox { PrintX, PrintY, PrintString, Fill, ReadAddress, ReadLength };

// What the handlers need of the window's controls besides its grids.
class TFormControls {
public:
    // The box's whole text, one byte per character in the window's character
    // set (window/character_set.h); a character outside it becomes '?'.
    virtual std::string EditText(EditBox box) const = 0;
    // The box's whole text read by the number rule (app/number_rule.h);
    // raises its conversion error, quoting the text as the window shows it.
    virtual std::int32_t NumberIn(EditBox box) const = 0;
    // The ASC Text page after a Read: its lines cleared, `text` (8-bit) added
    // as one line, the text box shown.
    virtual void ShowBlockText(std::string_view text) = 0;

protected:
    ~TFormControls() = default;
};

template <CursorGrid Hex, CursorGrid Chars> class TFormSteps {
public:
    // The steps work on the window's own fields MemBlock and SyncEnabled, on
    // its controls and grids, and on `machine`; all outlive the steps.
    TFormSteps(platform::Machine& machine, TFormControls& controls, Hex& hexGrid, Chars& charGrid,
               std::unique_ptr<TMemBlock>& memBlock, bool& syncEnabled)
        : machine_(machine), controls_(controls), hex_(hexGrid), chars_(charGrid),
          memBlock_(memBlock), syncEnabled_(syncEnabled) {}

    // Who hears of Reads and edits (the workbench); none: nobody.
    void SetEvents(TFormEvents* events) { events_ = events; }

    // The block, made on the window's machine with byte swapping on, and the
    // linking of the grids' cursors on.
    void FormCreate() {
        memBlock_ = commands::CreateViewBlock(machine_);
        syncEnabled_ = true;
    }

    // --- Print and Windows NT pages ---

    // Y, then X, then the text, read after the link is synchronised.
    void ButtonPrintPrintClick() {
        commands::Print(machine_, {
                                      [this] { return Low8(EditBox::PrintY); },
                                      [this] { return Low8(EditBox::PrintX); },
                                      [this] { return controls_.EditText(EditBox::PrintString); },
                                  });
    }

    void ButtonPrintFillClick() {
        commands::Fill(machine_, [this] { return Low8(EditBox::Fill); });
    }

    void ButtonNTClick() { commands::EnableNtPortAccess(machine_); }

    // --- Read page ---

    // The address, then the length; the fetch into both grids (which tells
    // the workbench once they are filled); then the text page.
    void ButtonReadReadClick() {
        const commands::FetchSources sources{
            [this] { return Low16(EditBox::ReadAddress); },
            [this] { return Low16(EditBox::ReadLength); },
        };
        const std::string text = FetchIntoGrids(*memBlock_, sources, hex_, chars_, events_);
        controls_.ShowBlockText(text);
    }

    // --- Hex Edit page: scrolling and cursors together ---

    void StringGridHexTopLeftChanged() { chars_.SetTopRow(hex_.TopRow()); }
    void StringGridASCTopLeftChanged() { hex_.SetTopRow(chars_.TopRow()); }

    // Whether the cursor may go to the cell; the other grid's cursor follows.
    bool StringGridHexSelectCell(int col, int row) {
        return SelectHexCell(hex_, chars_, col, row, syncEnabled_);
    }
    bool StringGridASCSelectCell(int col, int row) {
        return SelectCharCell(chars_, hex_, col, row, syncEnabled_);
    }

    // --- Hex Edit page: edits ---

    static constexpr std::string_view StringGridHexGetEditMask() { return HexCellEditMask; }

    // Whether the hex grid takes a typed character (else it is discarded).
    bool StringGridHexKeyPress(char key) const { return HexGridTakesKey(hex_, key); }

    void StringGridHexSetEditText(int col, int row, std::string_view text) {
        const std::int32_t index = StoreHexEdit(*memBlock_, text, col, row, chars_);
        if (index >= 0 && events_ != nullptr) {
            events_->ByteStored(index);
        }
    }

    // Every typed character is the handler's (the grid's own editor takes
    // none of it).
    void StringGridASCKeyPress(char key) {
        TypeIntoCharGrid(*memBlock_, key, chars_, hex_, [this](std::int32_t index) {
            if (events_ != nullptr) {
                events_->ByteStored(index);
            }
        });
    }

private:
    // The number in a box, as the low bits that a command takes.
    std::uint8_t Low8(EditBox box) const {
        return static_cast<std::uint8_t>(controls_.NumberIn(box));
    }
    std::uint16_t Low16(EditBox box) const {
        return static_cast<std::uint16_t>(controls_.NumberIn(box));
    }

    platform::Machine& machine_;
    TFormControls& controls_;
    Hex& hex_;
    Chars& chars_;
    std::unique_ptr<TMemBlock>& memBlock_;
    bool& syncEnabled_;
    TFormEvents* events_ = nullptr;
};

} // namespace zembrit::window
