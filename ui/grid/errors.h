// Failures of the string grid: a cell, column or row outside the grid, or a
// setting the grid cannot take.
#pragma once

#include "platform/exception.h"

#include <string>

namespace zembrit::ui {

class EGridIndex : public Exception {
public:
    using Exception::Exception;
};

// A cell as the grid's messages name it: "(col, row)".
inline std::string GridCellName(int col, int row) {
    return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

} // namespace zembrit::ui
