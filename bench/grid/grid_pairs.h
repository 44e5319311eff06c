// The two grids of the memory pages, as the window sets them up (17 x 2 and
// 16 x 2 cells, 21 and 10 pixel columns, 16 pixel rows, "Courier New" 11
// pixels, shown in a 640 x 320 window), once as the program's string grids
// and once as QTableWidgets with one item per cell; and the largest block
// (34,001 bytes, pairs swapped) that the memory block renders into them.
#pragma once

#include "memblock/mem_block.h"
#include "ui/grid/string_grid.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <string_view>

namespace zembrit::bench {

inline constexpr int kLargestBlock = 34001;

inline QFont GridFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    return font;
}

// The largest block as the window holds it after a Read: pairs swapped.
inline TMemBlock& LargestBlock() {
    static const auto block = [] {
        auto b = TMemBlock::Create();
        b->SwapBytes = true;
        b->Length = kLargestBlock;
        for (int i = 0; i < kLargestBlock; ++i) {
            b->Data[static_cast<size_t>(i)] =
                static_cast<unsigned char>(i * 7 + (i >> 8) * 13 + 0x5A);
        }
        return b;
    }();
    return *block;
}

struct GridPair {
    QWidget window;
    ui::TStringGrid* hex;
    ui::TStringGrid* chars;

    GridPair() : hex(new ui::TStringGrid(&window)), chars(new ui::TStringGrid(&window)) {
        window.resize(640, 320);
        hex->setGeometry(0, 0, 425, 273);
        chars->setGeometry(424, 0, 193, 273);
        for (ui::TStringGrid* grid : {hex, chars}) {
            grid->SetColCount(grid == hex ? 17 : 16);
            grid->SetRowCount(2);
            grid->SetFixedCols(grid == hex ? 1 : 0);
            grid->SetFixedRows(1);
            grid->SetDefaultColWidth(grid == hex ? 21 : 10);
            grid->SetDefaultRowHeight(16);
            grid->setFont(GridFont());
            grid->Hide();
        }
        window.show();
        QCoreApplication::processEvents();
    }

    void Fill() {
        LargestBlock().ShowInGrids(*hex, *chars);
        QCoreApplication::processEvents();
    }
};

// A QTableWidget seen as the grid the memory block fills: each cell text a
// new item.
struct TableWidgetGrid {
    QTableWidget* table;
    int ColCount() const { return table->columnCount(); }
    int RowCount() const { return table->rowCount(); }
    void SetRowCount(int count) { table->setRowCount(count); }
    void SetColWidth(int col, int width) { table->setColumnWidth(col, width); }
    void SetCell(int col, int row, std::string_view text) {
        table->setItem(row, col,
                       new QTableWidgetItem(
                           QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))));
    }
    void Hide() { table->hide(); }
    void Show() { table->show(); }
};
static_assert(StringGrid<TableWidgetGrid>);

struct WidgetPair {
    QWidget window;
    QTableWidget* hex;
    QTableWidget* chars;

    WidgetPair() : hex(new QTableWidget(2, 17, &window)), chars(new QTableWidget(2, 16, &window)) {
        window.resize(640, 320);
        hex->setGeometry(0, 0, 425, 273);
        chars->setGeometry(424, 0, 193, 273);
        for (QTableWidget* table : {hex, chars}) {
            table->setFont(GridFont());
            table->horizontalHeader()->setDefaultSectionSize(table == hex ? 22 : 11);
            table->verticalHeader()->setDefaultSectionSize(17);
            table->hide();
        }
        window.show();
        QCoreApplication::processEvents();
    }

    void Fill() {
        TableWidgetGrid hexGrid{hex};
        TableWidgetGrid charGrid{chars};
        LargestBlock().ShowInGrids(hexGrid, charGrid);
        QCoreApplication::processEvents();
    }
};

} // namespace zembrit::bench
