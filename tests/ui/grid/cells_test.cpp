// Cell texts, dimensions, bulk fills and the fixed header row and label column.
#include "tests/support/case_table.h"
#include "tests/ui/grid/grid_fixture.h"
#include "ui/grid/ansi_charset.h"
#include "ui/grid/errors.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <string_view>

namespace zembrit::ui::test {
namespace {

using zembrit::test::PrintTo;

using namespace std::string_view_literals;

struct BytesCase {
    const char* name;
    // A view carries its own length, so a text may hold zero bytes: "A\0B"sv is three bytes, where
    // a plain C string would end after the first.
    std::string_view bytes;
};

class CellBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(CellBytes, RoundTripThroughDataCellsAndFixedCells) {
    TStringGrid grid;
    ConfigureHexGrid(grid, 3);
    const std::string_view bytes = GetParam().bytes;
    // One cell of each kind: a data cell, a header cell in row 0 and a label cell in column 0.
    for (Cell cell : {Cell{5, 2}, Cell{5, 0}, Cell{0, 2}}) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.first << "," << cell.second);
        grid.SetCell(cell.first, cell.second, bytes);
        EXPECT_EQ(grid.CellBytes(cell.first, cell.second), bytes);
        const QString text = grid.Cell(cell.first, cell.second);
        // This is an assertion that stops the test, because the loop below indexes the text by the
        // byte count.
        ASSERT_EQ(text.size(), static_cast<qsizetype>(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i) {
            EXPECT_EQ(text[static_cast<qsizetype>(i)],
                      AnsiToChar(static_cast<std::uint8_t>(bytes[i])));
        }
    }
    // What the view draws: the data cell through the model, row 0 and column 0
    // through the headers.
    const QAbstractItemModel* model = grid.model();
    // The model leaves out the fixed row and column, so both indices are one lower than the
    // grid's: cell (5, 2) is model row 1, column 4. The headers count their sections the same way.
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), grid.Cell(5, 2));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), grid.Cell(5, 0));
    EXPECT_EQ(model->headerData(1, Qt::Vertical).toString(), grid.Cell(0, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellBytes,
    ::testing::Values(BytesCase{"Zero", "\0"sv}, BytesCase{"FF", "\xFF"sv},
                      BytesCase{"HexPair", "4A"sv}, BytesCase{"Placeholder", "**"sv},
                      BytesCase{"LowerHex", "4a"sv}, BytesCase{"ZeroInside", "A\0B"sv},
                      BytesCase{"HighPair", "\x80\xFF"sv}, BytesCase{"Empty", ""sv},
                      BytesCase{"Label", "000400"sv}),
    zembrit::test::CaseName{});

TEST(StringGridCells, CellsOutsideTheGridAreRefused) {
    TStringGrid grid;
    ConfigureHexGrid(grid, 3);
    // The grid has columns 0 to 16 and rows 0 to 2, so 17 here and 3 in the next check are the
    // first indices past the end. The last line of the test writes to (16, 2), the outermost valid
    // cell, to show that the limit is not one too low.
    EXPECT_THROW(grid.SetCell(17, 1, "00"), EGridIndex);
    EXPECT_THROW(grid.SetCell(1, 3, "00"), EGridIndex);
    EXPECT_THROW(grid.SetCell(-1, 1, "00"), EGridIndex);
    EXPECT_THROW((void)grid.Cell(0, -1), EGridIndex);
    EXPECT_THROW((void)grid.CellBytes(17, 0), EGridIndex);
    EXPECT_THROW(grid.SetRowCount(1), EGridIndex);  // nothing below the fixed row
    EXPECT_THROW(grid.SetFixedCols(2), EGridIndex); // one fixed column at most
    EXPECT_THROW(grid.SetColWidth(17, 10), EGridIndex);
    EXPECT_NO_THROW(grid.SetCell(16, 2, "FF"));
}

TEST(StringGridCells, ResizingKeepsTheTextsOfCellsThatRemain) {
    TStringGrid grid;
    ConfigureHexGrid(grid, 4);
    FillGrid(grid);
    grid.SetRowCount(10);
    EXPECT_EQ(grid.CellBytes(16, 3), CellPlaceText(16, 3));
    EXPECT_EQ(grid.CellBytes(16, 9), "");
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CellBytes(3, 1), CellPlaceText(3, 1));
    grid.SetColCount(5);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.CellBytes(4, 1), CellPlaceText(4, 1));
    EXPECT_EQ(grid.model()->columnCount(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 1);
}

// Texts that are not short 8-bit texts (an editor may deliver any text) are
// kept exactly, also through changes of the dimensions, and a short text
// written over them takes their place.
TEST(StringGridCells, AnyTextIsKeptThroughResizes) {
    TStringGrid grid;
    ConfigureHexGrid(grid, 4);
    const QString euro = QStringLiteral("4\u20AC");
    const QString longText = QStringLiteral("0123456789ABCDEF");
    grid.SetCellText(2, 1, euro);
    grid.SetCellText(3, 2, longText);
    grid.SetCellText(4, 3, euro);
    // Narrowing from 17 to 10 columns keeps columns 2 to 4, where the three texts are, so a text
    // lost here would mean that cells were mixed up in the move to the new dimensions.
    grid.SetColCount(10);
    grid.SetRowCount(3); // drops row 3
    EXPECT_EQ(grid.Cell(2, 1), euro);
    EXPECT_EQ(grid.CellBytes(2, 1), "4\x80") << "the euro sign is 0x80 in the 8-bit set";
    EXPECT_EQ(grid.Cell(3, 2), longText);
    EXPECT_EQ(grid.CellBytes(3, 2), longText.toStdString());
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cell(4, 3), QString()) << "a row that went and came back is empty";
    // The short text must replace the stored long form as well. Otherwise the old text with the
    // euro sign could come back, at once or at the next change of the column count.
    grid.SetCell(2, 1, "AB");
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("AB"));
    grid.SetColCount(17);
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("AB"));
    EXPECT_EQ(grid.Cell(3, 2), longText);
}

// Counts every signal by which a model tells its views about changes.
struct ModelSignals {
    // The spies count from construction on, so a test creates this after its setup, and signals
    // from configuring and showing the grid stay out of the counts.
    explicit ModelSignals(QAbstractItemModel* model)
        : resets(model, &QAbstractItemModel::modelReset),
          data(model, &QAbstractItemModel::dataChanged),
          headers(model, &QAbstractItemModel::headerDataChanged),
          rowsInserted(model, &QAbstractItemModel::rowsInserted),
          rowsRemoved(model, &QAbstractItemModel::rowsRemoved),
          layout(model, &QAbstractItemModel::layoutChanged) {}
    // Adds up all six spies. A test that finds one reset and a total of one has thereby shown that
    // no other of these signals was sent.
    qsizetype Total() const {
        return resets.size() + data.size() + headers.size() + rowsInserted.size() +
               rowsRemoved.size() + layout.size();
    }
    QSignalSpy resets, data, headers, rowsInserted, rowsRemoved, layout;
};

TEST(StringGridBulkFill, AHiddenFillIsPublishedWithOneSignal) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    ConfigureHexGrid(*grid, 2);
    window.show();
    ModelSignals spy(grid->model());

    grid->Hide();
    grid->SetRowCount(2127);
    grid->SetColWidth(0, 48);
    for (int row = 0; row < 2127; ++row) {
        for (int col = 0; col < 17; ++col) {
            grid->SetCell(col, row, CellPlaceText(col, row));
        }
    }
    EXPECT_EQ(spy.Total(), 0);
    grid->Show();

    EXPECT_EQ(spy.resets.size(), 1);
    EXPECT_EQ(spy.Total(), 1);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), 2126);
    EXPECT_EQ(grid->model()->data(grid->model()->index(2125, 15)).toString(),
              QString::fromStdString(CellPlaceText(16, 2126)));
    EXPECT_EQ(grid->verticalHeader()->width(), 49); // 48 pixels and the grid line
    EXPECT_EQ(grid->columnWidth(0), 22);            // 21 pixels and the grid line
    EXPECT_EQ(grid->rowHeight(0), 17);

    // A refill of the same size: again one signal.
    grid->Hide();
    grid->SetRowCount(2127);
    grid->SetCell(1, 1, "**");
    grid->Show();
    EXPECT_EQ(spy.resets.size(), 2);
    EXPECT_EQ(spy.Total(), 2);
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("**"));

    // Hidden and shown without a change: nothing to publish.
    grid->Hide();
    grid->Show();
    EXPECT_EQ(spy.Total(), 2);
}

// BeginUpdate holds back signals as hiding does, but the grid stays visible. Until EndUpdate the
// model keeps reporting its old dimensions, so the view does not ask for rows it has not been told
// about.
TEST(StringGridBulkFill, AnUpdateWhileShownIsPublishedAtItsEnd) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    ConfigureHexGrid(*grid, 3);
    window.show();
    ModelSignals spy(grid->model());
    grid->BeginUpdate();
    // The single EndUpdate below closes the update in spite of this second call; with nesting,
    // Updating would still be true after it.
    grid->BeginUpdate(); // updates do not nest
    EXPECT_TRUE(grid->Updating());
    grid->SetRowCount(40);
    grid->SetCell(2, 30, "AB");
    EXPECT_EQ(spy.Total(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 2) << "the view still has the old rows";
    grid->EndUpdate();
    EXPECT_FALSE(grid->Updating());
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(spy.resets.size(), 1);
    EXPECT_EQ(spy.Total(), 1);
    // Model row 29 and column 1 are grid cell (2, 30), written during the update in a row that the
    // old dimensions did not have.
    EXPECT_EQ(grid->model()->data(grid->model()->index(29, 1)).toString(), QStringLiteral("AB"));
    grid->EndUpdate(); // none in progress: nothing happens
    EXPECT_EQ(spy.Total(), 1);
}

// Outside an update each write is announced at once and without a reset: a data cell by
// dataChanged, a cell in row 0 or column 0 by headerDataChanged.
TEST(StringGridBulkFill, AVisibleGridReportsEachCell) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    ConfigureHexGrid(*grid, 3);
    window.show();
    ModelSignals spy(grid->model());
    grid->SetCell(2, 1, "AB"); // a data cell
    grid->SetCell(2, 0, "+1"); // a column header
    grid->SetCell(0, 2, "000010");
    EXPECT_EQ(spy.data.size(), 1);
    EXPECT_EQ(spy.headers.size(), 2);
    EXPECT_EQ(spy.resets.size(), 0);
}

TEST(StringGridBulkFill, ColumnWidthsSurviveRefills) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    ConfigureHexGrid(*grid, 3);
    // The width is set before the window is shown, so it has to last through the showing, the fill
    // and the reset that follows the new row count.
    grid->SetColWidth(3, 30);
    window.show();
    FillGrid(*grid);
    grid->Hide();
    grid->SetRowCount(50);
    grid->Show();
    EXPECT_EQ(grid->ColWidth(3), 30);
    // View column 2 is grid column 3, drawn at 30 pixels plus one for the grid line. Its neighbour
    // still has the default of 21 plus one, which shows that the width did not move to another
    // column.
    EXPECT_EQ(grid->columnWidth(2), 31);
    EXPECT_EQ(grid->columnWidth(3), 22);
}

class FixedCells : public GridFixture {};

TEST_F(FixedCells, HeaderRowAndLabelColumnStayWhileTheGridScrolls) {
    hex->resize(250, 200); // too narrow for its 17 columns
    // Lets the layout take in the new size before the header positions are noted; they are the
    // reference for the checks after scrolling.
    QCoreApplication::processEvents();
    const int headerTop = hex->horizontalHeader()->geometry().top();
    const int labelsLeft = hex->verticalHeader()->geometry().left();
    hex->SetTopRow(20);
    hex->horizontalScrollBar()->setValue(hex->horizontalScrollBar()->maximum());
    ASSERT_GT(hex->horizontalScrollBar()->maximum(), 0); // the 17 columns do not fit
    ASSERT_EQ(hex->TopRow(), 20);

    EXPECT_TRUE(hex->horizontalHeader()->isVisible());
    EXPECT_TRUE(hex->verticalHeader()->isVisible());
    EXPECT_EQ(hex->horizontalHeader()->geometry().top(), headerTop);
    EXPECT_EQ(hex->verticalHeader()->geometry().left(), labelsLeft);
    // The first data row on screen is grid row 20, labelled with column 0's text.
    const int topSection = hex->verticalHeader()->logicalIndexAt(1);
    // Section numbers start below the fixed row, so section 19 at the top means grid row 20.
    EXPECT_EQ(topSection + hex->FixedRows(), 20);
    EXPECT_EQ(hex->model()->headerData(topSection, Qt::Vertical).toString(), hex->Cell(0, 20));
    const QModelIndex topLeft = hex->indexAt(QPoint(1, 1));
    EXPECT_EQ(topLeft.row() + hex->FixedRows(), 20);
    // The left column is the first one wholly in sight.
    const int leftSection = hex->LeftCol() - hex->FixedCols();
    // The column before it must start left of the viewport's edge, at a negative position;
    // together the two checks allow no other column.
    EXPECT_GE(hex->columnViewportPosition(leftSection), 0);
    EXPECT_LT(hex->columnViewportPosition(leftSection - 1), 0);

    // The character grid has no label column.
    EXPECT_FALSE(chars->verticalHeader()->isVisible());
    EXPECT_TRUE(chars->horizontalHeader()->isVisible());
}

TEST_F(FixedCells, ClickingAFixedCellMovesNothing) {
    const QHeaderView* header = hex->horizontalHeader();
    // Header sections start after the fixed cells: section 4 is grid column 5, and section 3 in
    // the second click is grid row 4. Neither belongs to the cursor's cell (1, 1), so a click that
    // moved the cursor would be noticed.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(4) + 3, header->height() / 2));
    const QHeaderView* labels = hex->verticalHeader();
    QTest::mouseClick(labels->viewport(), Qt::LeftButton, {},
                      QPoint(labels->width() / 2, labels->sectionViewportPosition(3) + 3));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(1, 1));
    EXPECT_EQ(Selected(*hex), std::vector<Cell>{Cell(1, 1)});
}

} // namespace
} // namespace zembrit::ui::test
