// The cursor: SelectCell before every move, refused moves, quiet placement,
// Tab, and scrolling (top-left changed).
#include "tests/support/case_table.h"
#include "tests/ui/grid/grid_fixture.h"
#include "ui/grid/errors.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <optional>

namespace zembrit::ui::test {
namespace {

using zembrit::test::PrintTo;

class CursorMoves : public GridFixture {
protected:
    // Starts every test at (5, 3), which has data cells on all sides, so no single step runs into
    // an edge. Placing the cursor there asks as well, so the list is cleared last.
    void SetUp() override {
        GridFixture::SetUp();
        hex->SetCol(5);
        hex->SetRow(3);
        asked.clear();
    }
};

struct MoveCase {
    const char* name;
    // Gets the fixture as an argument because the cases are built before any fixture exists.
    std::function<void(CursorMoves&)> move;
    std::optional<Cell> target; // unset: depends on the page height
};

class CursorMovePaths : public CursorMoves, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CursorMovePaths, AsksOnceAndMovesWhenAllowed) {
    GetParam().move(*this);
    // Stops the test unless there was exactly one question, since the checks below read asked[0].
    ASSERT_EQ(asked.size(), 1u);
    if (GetParam().target) {
        EXPECT_EQ(asked[0], *GetParam().target);
    }
    // Also covers the case without a fixed target: whatever cell a page down reaches, it must
    // differ from the start.
    EXPECT_NE(asked[0], Cell(5, 3));
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), asked[0]);
    EXPECT_EQ(Selected(*hex), std::vector<Cell>{asked[0]});
}

// Runs the same moves with a handler that refuses everything. There must still be just one
// question, so a refused move may not go on to try another cell.
TEST_P(CursorMovePaths, RefusedMoveKeepsCursorHighlightAndFocus) {
    allow = [](int, int) { return false; };
    GetParam().move(*this);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 3));
    EXPECT_EQ(Selected(*hex), std::vector<Cell>{Cell(5, 3)});
    EXPECT_TRUE(hex->hasFocus());
}

// The targets follow from the start at (5, 3). Home stops at column 1 because column 0 holds the
// labels, and Ctrl+End goes to column 16 in the last row.
INSTANTIATE_TEST_SUITE_P(
    Paths, CursorMovePaths,
    ::testing::Values(
        MoveCase{"MouseClick", [](CursorMoves& f) { f.Click(*f.hex, 8, 6); }, Cell(8, 6)},
        MoveCase{"ArrowDown", [](CursorMoves&) { CursorMoves::Press(Qt::Key_Down); }, Cell(5, 4)},
        MoveCase{"ArrowLeft", [](CursorMoves&) { CursorMoves::Press(Qt::Key_Left); }, Cell(4, 3)},
        MoveCase{"Tab", [](CursorMoves&) { CursorMoves::Press(Qt::Key_Tab); }, Cell(6, 3)},
        MoveCase{"ShiftTab", [](CursorMoves&) { CursorMoves::Press(Qt::Key_Backtab); }, Cell(4, 3)},
        MoveCase{"Home", [](CursorMoves&) { CursorMoves::Press(Qt::Key_Home); }, Cell(1, 3)},
        MoveCase{"CtrlEnd",
                 [](CursorMoves&) { CursorMoves::Press(Qt::Key_End, Qt::ControlModifier); },
                 Cell(16, GridFixture::kRows - 1)},
        MoveCase{"PageDown", [](CursorMoves&) { CursorMoves::Press(Qt::Key_PageDown); },
                 std::nullopt},
        MoveCase{"SetCol", [](CursorMoves& f) { f.hex->SetCol(9); }, Cell(9, 3)},
        MoveCase{"SetRow", [](CursorMoves& f) { f.hex->SetRow(7); }, Cell(5, 7)}),
    zembrit::test::CaseName{});

// Neither a setter nor a click asks when the target is the cell the cursor is already on.
TEST_F(CursorMoves, SettingTheCurrentCellAsksNothing) {
    hex->SetCol(5);
    hex->SetRow(3);
    Click(*hex, 5, 3);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 3));
}

TEST_F(CursorMoves, RefusalDependsOnTheTargetCell) {
    // The window refuses cells that show "**".
    hex->SetCell(6, 3, "**");
    allow = [this](int col, int row) { return hex->Cell(col, row) != QStringLiteral("**"); };
    Press(Qt::Key_Right);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 3));
    Press(Qt::Key_Down);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 4));
    // The refused cell (6, 3) is in the list too, as the question comes before the answer is
    // known. The second move starts from the unchanged (5, 3) and so asks about (5, 4).
    EXPECT_EQ(asked, (std::vector<Cell>{{6, 3}, {5, 4}}));
}

TEST_F(CursorMoves, SetColOutsideTheDataCellsIsRefusedWithAnError) {
    EXPECT_THROW(hex->SetCol(0), EGridIndex); // the label column
    // kRows is one past the last row. The error comes before any question, so the handler does not
    // get to see cells that cannot hold the cursor.
    EXPECT_THROW(hex->SetRow(kRows), EGridIndex);
    EXPECT_TRUE(asked.empty());
}

TEST_F(CursorMoves, RefillsPlaceTheCursorWithoutAsking) {
    hex->Hide();
    hex->SetRowCount(2);
    hex->Show();
    // With two rows only data row 1 is left, so the cursor goes from row 3 to row 1 and keeps its
    // column.
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 1));
    hex->Hide();
    hex->SetRowCount(30);
    hex->Show();
    // Growing again does not bring back the earlier row 3; the cursor stays where the smaller grid
    // put it.
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(5, 1));
    EXPECT_EQ(Selected(*hex), std::vector<Cell>{Cell(5, 1)});
    EXPECT_TRUE(asked.empty());
}

TEST(StringGridCursor, StartsOnTheFirstDataCellWithoutAsking) {
    QWidget window;
    auto* hex = new TStringGrid(&window);
    auto* chars = new TStringGrid(&window);
    std::vector<Cell> asked;
    // The handlers are connected before the grids are configured, so a question raised by
    // configuring, filling, showing or focusing would be caught.
    for (TStringGrid* grid : {hex, chars}) {
        QObject::connect(grid, &TStringGrid::SelectCell, grid,
                         [&asked](int col, int row, bool&) { asked.emplace_back(col, row); });
    }
    ConfigureHexGrid(*hex, 2);
    ConfigureCharGrid(*chars, 2);
    FillGrid(*hex);
    FillGrid(*chars);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    hex->setFocus(Qt::TabFocusReason);
    chars->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(1, 1));
    // The character grid has no label column, so its first data cell is in column 0.
    EXPECT_EQ(Cell(chars->Col(), chars->Row()), Cell(0, 1));
}

class TabKey : public GridFixture {};

// Tab at the end of row 1 goes on to the first data cell of row 2, passing over the label column,
// and Shift+Tab takes the same step back.
TEST_F(TabKey, WalksTheHexGridsCellsAndKeepsTheFocus) {
    hex->SetCol(16);
    asked.clear();
    Press(Qt::Key_Tab);
    EXPECT_EQ(asked, std::vector<Cell>{Cell(1, 2)});
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(1, 2));
    EXPECT_TRUE(hex->hasFocus());
    Press(Qt::Key_Backtab);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(16, 1));
    EXPECT_TRUE(hex->hasFocus());
}

TEST_F(TabKey, LeavesTheCharacterGrid) {
    chars->setFocus(Qt::OtherFocusReason);
    chars->SetCol(3);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    // The cursor stays at column 3: here Tab moves the focus and not the cursor.
    EXPECT_EQ(Cell(chars->Col(), chars->Row()), Cell(3, 1));
}

class Scrolling : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Created only after the base setup, so scrolling during that setup is not counted; the
        // optional makes the late construction possible.
        spy.emplace(hex, &TStringGrid::TopLeftChanged);
    }
    std::optional<QSignalSpy> spy;
};

TEST_F(Scrolling, SetTopRowScrollsOnceAndNotAgainForTheSameRow) {
    hex->SetTopRow(10);
    EXPECT_EQ(hex->TopRow(), 10);
    EXPECT_EQ(spy->size(), 1);
    // The same row again must stay silent, which is what lets two grids follow each other without
    // an endless exchange.
    hex->SetTopRow(10);
    EXPECT_EQ(spy->size(), 1);
}

TEST_F(Scrolling, UserScrollsRaiseTopLeftChanged) {
    hex->resize(250, 200); // too narrow for its 17 columns
    QCoreApplication::processEvents();
    hex->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(spy->size(), 1);
    // The top row starts at 1, just below the header row, and one step makes it 2.
    EXPECT_EQ(hex->TopRow(), 2);
    hex->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(spy->size(), 2);
    Press(Qt::Key_End, Qt::ControlModifier); // the cursor goes to the last row
    // Only a lower bound, because reaching the last cell may scroll in both directions and raise
    // the signal more than once.
    EXPECT_GE(spy->size(), 3);
    EXPECT_GT(hex->TopRow(), 2);
}

TEST_F(Scrolling, ScrollingTwoGridsTogetherEndsTheEcho) {
    // The window's handlers: each grid passes its top row to the other.
    QObject::connect(hex, &TStringGrid::TopLeftChanged, chars,
                     [this] { chars->SetTopRow(hex->TopRow()); });
    QObject::connect(chars, &TStringGrid::TopLeftChanged, hex,
                     [this] { hex->SetTopRow(chars->TopRow()); });
    QSignalSpy charSpy(chars, &TStringGrid::TopLeftChanged);
    // The call scrolls hex, whose signal moves chars to row 11; the signal from chars then sets
    // hex to 11 again. That is no change, so the chain ends with one signal from each grid.
    hex->SetTopRow(11);
    EXPECT_EQ(chars->TopRow(), 11);
    EXPECT_EQ(spy->size(), 1);
    EXPECT_EQ(charSpy.size(), 1);
}

} // namespace
} // namespace zembrit::ui::test
