// Failures of the string grid: a cell, column or row outside the grid, or a
// setting the grid cannot take.
#pragma once

#include "platform/exception.h"

namespace zembrit::ui {

class EGridIndex : public Exception {
public:
    using Exception::Exception;
};

} // namespace zembrit::ui
