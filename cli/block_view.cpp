/*
 * Renders a memory block as terminal text by way of the grids the window itself would fill.
 * FetchIntoBlock reads the remote memory into a new block; WriteGridView has that block draw into
 * two in-memory grids and joins their rows, while WriteTextView uses the block's own text.
 */
#include "cli/block_view.h"

#include "commands/fetch.h"
#include "memblock/cell_format.h"
#include "memblock/grid_layout.h"
#include "platform/printable.h"
#include "window/grid_shape.h"
#include "window/text_grid.h"

#include <string>

namespace zembrit::cli {

namespace {
// Widths of a row label, a hex cell ("+10" is the widest header) and a
// character cell ("**" is the widest).
constexpr std::size_t kLabelWidth = 6;
constexpr std::size_t kHexWidth = 3;
constexpr std::size_t kCharWidth = 2;

void AppendPadded(std::string& line, std::string_view text, std::size_t width) {
    line += text;
    // Without this test the unsigned subtraction would wrap for text wider than its column; such
    // text is kept whole and shifts what follows.
    if (text.size() < width) {
        line.append(width - text.size(), ' ');
    }
}

std::string Printable(const std::string& cell) {
    // Only a one-character cell is a byte to check; longer cells pass unchanged.
    if (cell.size() == 1) {
        const auto byte = static_cast<unsigned char>(cell[0]);
        return IsPrintable(byte) ? cell : ".";
    }
    return cell; // "**" or a header
}
} // namespace

std::unique_ptr<TMemBlock> FetchIntoBlock(platform::Machine& machine, std::uint16_t address,
                                          std::uint16_t length) {
    auto block = commands::CreateViewBlock(machine);
    commands::Fetch(*block, address, length);
    return block;
}

void WriteGridView(std::ostream& out, TMemBlock& block) {
    TextGrid hex(HexGridColumns, 2);
    TextGrid chars(CharGridColumns, 2);
    block.ShowInGrids(hex, chars);
    std::string line;
    for (int row = 0; row < hex.RowCount(); ++row) {
        line.clear();
        AppendPadded(line, hex.Cell(TGridLayout::LabelColumn, row), kLabelWidth);
        line += ' ';
        for (int c = 0; c < block.Columns; ++c) {
            AppendPadded(line, hex.Cell(TGridLayout::Column(GridKind::Hex, c), row), kHexWidth);
        }
        // Hex cells are padded to three, so "41" brings its own gap before the next cell.
        line += " |";
        for (int c = 0; c < block.Columns; ++c) {
            AppendPadded(line, Printable(chars.Cell(TGridLayout::Column(GridKind::Chars, c), row)),
                         kCharWidth);
        }
        // Drops the padding, and also blank character cells at the end of the row; the '|' stops
        // the trim.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

void WriteTextView(std::ostream& out, const TMemBlock& block) {
    out << block.GetText() << '\n';
}

} // namespace zembrit::cli
