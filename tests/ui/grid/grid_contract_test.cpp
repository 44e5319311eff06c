// The memory block's grid contract (tests/support/grid_contract.h), run
// against the plain TextGrid and the Qt window's TStringGrid.
#include "tests/support/grid_contract.h"
#include "ui/grid/string_grid.h"

namespace zembrit::grid_contract {

// Lets the shared contract tests build and inspect a TStringGrid.
template <> struct GridTraits<ui::TStringGrid> {
    static std::unique_ptr<ui::TStringGrid> Make(int cols) {
        auto grid = std::make_unique<ui::TStringGrid>();
        grid->SetColCount(cols);
        grid->SetRowCount(2);
        // Make(17) gets one label column, and other widths such as 16 get none.
        grid->SetFixedCols(cols == 17 ? 1 : 0);
        grid->SetFixedRows(1);
        grid->Hide();
        return grid;
    }
    static std::string Read(const ui::TStringGrid& grid, int col, int row) {
        return grid.CellBytes(col, row);
    }
    // Reads the widget's own hidden flag, which does not depend on a parent being shown.
    static bool Visible(const ui::TStringGrid& grid) { return !grid.isHidden(); }
};

// Stops the build here if the grid no longer meets the contract's requirements.
static_assert(StringGrid<ui::TStringGrid>);

using Implementations = ::testing::Types<TextGrid, ui::TStringGrid>;
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, GridContract, Implementations);

} // namespace zembrit::grid_contract
