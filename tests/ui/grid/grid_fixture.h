// A window with the two grids of the memory pages (a hex grid with a label
// column, Tab walking its cells; a character grid without one, Tab leaving
// it) and an edit box after them in the focus chain, plus helpers that click
// cells and type keys like a user.
#pragma once

#include "ui/grid/string_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zembrit::ui::test {

using Cell = std::pair<int, int>; // column, row

// The text the fixture puts into a data cell: two hex digits.
inline std::string CellPlaceText(int col, int row) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", (row * 16 + col) & 0xFF);
    return text;
}

// The window's grid font: "Courier New", 11 pixels.
inline QFont GridFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    return font;
}

inline void ConfigureHexGrid(TStringGrid& grid, int rows) {
    grid.SetColCount(17);
    grid.SetRowCount(rows);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetDefaultColWidth(21);
    grid.SetDefaultRowHeight(16);
    grid.SetTabMovesToNextCell(true);
    grid.setFont(GridFont());
}

inline void ConfigureCharGrid(TStringGrid& grid, int rows) {
    grid.SetColCount(16);
    grid.SetRowCount(rows);
    grid.SetFixedCols(0);
    grid.SetFixedRows(1);
    grid.SetDefaultColWidth(10);
    grid.SetDefaultRowHeight(16);
    grid.SetTabMovesToNextCell(false);
    grid.setFont(GridFont());
}

// Fills a grid the way the memory block does: hidden, then shown.
inline void FillGrid(TStringGrid& grid) {
    grid.Hide();
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            grid.SetCell(col, row, CellPlaceText(col, row));
        }
    }
    grid.Show();
}

class GridFixture : public ::testing::Test {
public:
    static constexpr int kRows = 40;

protected:
    void SetUp() override {
        window.resize(640, 320);
        hex = new TStringGrid(&window);
        chars = new TStringGrid(&window);
        after = new QLineEdit(&window);
        hex->setGeometry(0, 0, 425, 273);
        chars->setGeometry(424, 0, 193, 273);
        after->setGeometry(0, 280, 100, 21);
        ConfigureHexGrid(*hex, kRows);
        ConfigureCharGrid(*chars, kRows);
        FillGrid(*hex);
        FillGrid(*chars);
        QObject::connect(hex, &TStringGrid::SelectCell, hex,
                         [this](int col, int row, bool& canSelect) {
                             asked.emplace_back(col, row);
                             canSelect = allow(col, row);
                         });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        hex->setFocus(Qt::OtherFocusReason);
    }

public:
    QModelIndex IndexOf(TStringGrid& grid, int col, int row) {
        return grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols());
    }

    void Click(TStringGrid& grid, int col, int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(IndexOf(grid, col, row)).center());
    }

    void DoubleClick(TStringGrid& grid, int col, int row) {
        const QPoint at = grid.visualRect(IndexOf(grid, col, row)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    }

    // Keys go where the user's keys go: to the widget with the focus.
    // Posted events run afterwards, as in the event loop.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static void Type(char ch) {
        QTest::keyClick(QApplication::focusWidget(), ch);
        QCoreApplication::processEvents();
    }

    QLineEdit* Editor(TStringGrid& grid) {
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor != nullptr && grid.isAncestorOf(editor) && editor->isVisible() ? editor
                                                                                     : nullptr;
    }

    // The selected cells, in grid coordinates.
    std::vector<Cell> Selected(TStringGrid& grid) {
        std::vector<Cell> cells;
        for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) {
            cells.emplace_back(index.column() + grid.FixedCols(), index.row() + grid.FixedRows());
        }
        return cells;
    }

    QWidget window;
    TStringGrid* hex = nullptr;
    TStringGrid* chars = nullptr;
    QLineEdit* after = nullptr;
    std::vector<Cell> asked;
    std::function<bool(int, int)> allow = [](int, int) { return true; };
};

} // namespace zembrit::ui::test
