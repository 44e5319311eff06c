// What a window's workbench follows, told by the code that knows it: a Read
// that has filled the grids (the fetch into the grids, after the rendering),
// and a byte that an edit has stored (the edit rules, with its index).
#pragma once

#include <cstdint>

namespace zembrit::window {

class TFormEvents {
public:
    // A Read has filled both grids with the window's block.
    virtual void GridsFilled() = 0;
    // An edit in either grid has stored byte `index` of the window's block.
    virtual void ByteStored(std::int32_t index) = 0;

protected:
    ~TFormEvents() = default;
};

} // namespace zembrit::window
