#include "window/cell_texts.h"

#include "memblock/grid_layout.h"
#include "tests/memblock/block_helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zembrit {
namespace {

using test::MakeBlock;
using test::WindowGrids;

// The texts of the data cells (no header, no row label) of one grid.
std::set<std::string> DataCells(const TextGrid& grid, GridKind kind) {
    const int firstCol = TGridLayout::Column(kind, 0);
    std::set<std::string> texts;
    for (int row = TGridLayout::GridRow(0); row < grid.RowCount(); ++row) {
        for (int col = firstCol; col < grid.ColCount(); ++col) {
            texts.insert(grid.Cell(col, row));
        }
    }
    return texts;
}

// The list is what the rendering writes into data cells: nothing that a
// rendering shows is missing from it, and it holds nothing that none shows.
TEST(DataCellTexts, AreTheTextsThatRenderingsShowInDataCells) {
    const struct {
        std::uint16_t address;
        std::uint16_t length;
    } blocks[] = {
        {0x0100, 600}, // a partial last row: cells without a byte at its end
        {0x0101, 600}, // an odd address: the first cell shows no byte
        {0x0000, 1},
    };
    for (const GridKind kind : {GridKind::Hex, GridKind::Chars}) {
        SCOPED_TRACE(kind == GridKind::Hex ? "hex grid" : "character grid");
        const std::vector<std::string> list = window::DataCellTexts(kind);
        const std::set<std::string> listed(list.begin(), list.end());
        EXPECT_EQ(listed.size(), list.size()) << "a text is listed twice";
        std::set<std::string> shown;
        for (const auto& b : blocks) {
            SCOPED_TRACE(testing::Message()
                         << "block at " << b.address << ", " << b.length << " bytes");
            auto block = MakeBlock(b.address, b.length);
            WindowGrids grids;
            block->ShowInGrids(grids.hex, grids.chars);
            const std::set<std::string> texts =
                DataCells(kind == GridKind::Hex ? grids.hex : grids.chars, kind);
            for (const std::string& text : texts) {
                EXPECT_TRUE(listed.count(text)) << "not listed: \"" << text << '"';
            }
            shown.insert(texts.begin(), texts.end());
        }
        EXPECT_EQ(shown, listed);
    }
}

} // namespace
} // namespace zembrit
