// Failures of the Win32 string grid: a cell, column or row outside the grid,
// or a setting the grid cannot take.
#pragma once

#include "platform/exception.h"

#include <string>

namespace zembrit::win32 {

class EGridIndex : public Exception {
public:
    using Exception::Exception;
};

// A cell as the grid's messages name it: "(col, row)".
inline std::string GridCellName(int col, int row) {
    // Appended rather than "(" + ...: GCC 12 warns falsely (-Wrestrict) on a
    // literal put before a string when it inlines that.
    std::string name = "(";
    name += std::to_string(col);
    name += ", ";
    name += std::to_string(row);
    name += ')';
    return name;
}

} // namespace zembrit::win32
