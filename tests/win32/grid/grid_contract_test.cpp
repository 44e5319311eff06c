// The memory block's grid contract (tests/support/grid_contract.h), run
// against the plain TextGrid and the Win32 TStringGrid.
#include "tests/support/grid_contract.h"
#include "tests/win32/grid/grid_window.h"
#include "win32/grid/string_grid.h"

namespace zembrit::grid_contract {

template <> struct GridTraits<win32::TStringGrid> {
    static std::unique_ptr<win32::TStringGrid> Make(int cols) {
        auto grid = std::make_unique<win32::TStringGrid>(win32::test::SharedHostWindow(), 0, 0, 0,
                                                         425, 273);
        grid->SetColCount(cols);
        grid->SetRowCount(2);
        // Seventeen columns are the hex shape, whose column 0 is fixed; with another count no
        // column is fixed.
        grid->SetFixedCols(cols == 17 ? 1 : 0);
        grid->SetFixedRows(1);
        grid->Hide();
        return grid;
    }
    static std::string Read(const win32::TStringGrid& grid, int col, int row) {
        return grid.Cell(col, row);
    }
    static bool Visible(const win32::TStringGrid& grid) {
        // Reads the grid's own style bit, because IsWindowVisible also asks the parents: the
        // shared host is created hidden, so it would report false even for a shown grid.
        return (GetWindowLongW(grid.Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    }
};

// A grid that stops meeting the concept fails to compile here, before the typed suite is
// instantiated.
static_assert(StringGrid<win32::TStringGrid>);

using Implementations = ::testing::Types<TextGrid, win32::TStringGrid>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, GridContract, Implementations);

} // namespace zembrit::grid_contract
