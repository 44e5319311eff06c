// Every text that a data cell of one grid can hold once the memory block has
// rendered into it: the hex grid's 256 hex pairs, the character grid's 256
// one-byte texts, and in both the text of a cell without a byte. A window
// can lay these out ahead of its first scroll, so that no scroll waits for a
// text it has not drawn before.
#pragma once

#include "memblock/grid_layout.h"

#include <string>
#include <vector>

namespace zembrit::window {

std::vector<std::string> DataCellTexts(GridKind kind);

} // namespace zembrit::window
