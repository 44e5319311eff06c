// The Read page's command: fetch a block and render it into the two grids.
#pragma once

#include "commands/fetch.h"
#include "memblock/mem_block.h"
#include "window/form_events.h"

#include <string>

namespace zembrit::window {

// Fetch(block, sources) (the address, then the length, both before the port
// is touched), then block.ShowInGrids(hexGrid, charGrid), which fills both
// grids and shows them. Returns block.GetText(): the block's printable
// characters, which the window shows as the text page's one line. A failure
// ends the steps where it happens: after a failed fetch the grids keep what
// they showed. Once the grids are filled, `events` (when given) hears it.
template <StringGrid Hex, StringGrid Chars>
std::string FetchIntoGrids(TMemBlock& block, const commands::FetchSources& sources, Hex& hexGrid,
                           Chars& charGrid, TFormEvents* events = nullptr) {
    commands::Fetch(block, sources);
    block.ShowInGrids(hexGrid, charGrid);
    if (events != nullptr) {
        events->GridsFilled();
    }
    return block.GetText();
}

} // namespace zembrit::window
