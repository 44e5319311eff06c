// The Read, Hex Edit and ASC Text pages of the Qt window against the emulated
// remote unit: that the Read button, clicks, scrolling and typed keys reach
// the shared steps (window/form_steps.h, tested in full in tests/window) and
// that what they give comes back into the grids and the text page, with Qt's
// characters taken in the window's character set.
#include "tests/ui/window/window_fixture.h"

#include "memblock/grid_layout.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace zembrit::test {
namespace {

using emulator::FrameKind;

// What a grid cell shows when the block read holds no byte for it.
const QString kNoByte = "**";

class MemoryPagesTest : public WindowTest {
protected:
    void Read(const QString& address, const QString& length) {
        form->EditReadAddress->setText(address);
        form->EditReadLength->setText(length);
        form->ButtonReadRead->click();
    }
    // Shows the window on the Hex Edit page, for clicks and keys.
    void ShowHexEdit() {
        form->show();
        form->PageControl1->setCurrentWidget(form->TabSheetEdit);
        form->activateWindow();
        QApplication::processEvents();
    }
    static QPoint CellCenter(ui::TStringGrid& grid, int col, int row) {
        const QModelIndex index =
            grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols());
        return grid.visualRect(index).center();
    }
    static void Click(ui::TStringGrid& grid, int col, int row) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, col, row));
    }
    // Types characters into the grid or its open editor.
    static void Type(ui::TStringGrid& grid, const std::vector<int>& keys) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != &grid && !grid.isAncestorOf(focus)) {
            grid.setFocus();
        }
        for (int key : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
            if (key == Qt::Key_Backspace) {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else {
                QTest::keyClick(target, static_cast<char>(key));
            }
        }
    }
    // Sends one key press and release that types `text` (any characters,
    // unlike QTest::keyClick) to the grid or its open editor.
    static void TypeText(ui::TStringGrid& grid, Qt::Key key, const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus == &grid || grid.isAncestorOf(focus) ? focus : &grid;
        QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
    }
    std::uint8_t ByteAt(int hexCol, int row) const {
        const int index =
            TGridLayout(*form->MemBlock).IndexAt(GridKind::Hex, hexCol, row).value_or(-1);
        EXPECT_GE(index, 0);
        return form->MemBlock->Data[static_cast<std::size_t>(index)];
    }
    QStringList Cells(ui::TStringGrid& grid) const {
        QStringList cells;
        for (int row = 0; row < grid.RowCount(); ++row) {
            for (int col = 0; col < grid.ColCount(); ++col) {
                cells.push_back(grid.Cell(col, row));
            }
        }
        return cells;
    }
    QPoint Cursor(ui::TStringGrid& grid) const { return {grid.Col(), grid.Row()}; }
};

TEST_F(MemoryPagesTest, ReadWithTheDefaultsFillsBothGridsAndTheText) {
    form->ButtonReadRead->click();
    ASSERT_TRUE(errors.empty());
    for (ui::TStringGrid* grid : {form->StringGridHex, form->StringGridASC}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_FALSE(grid->isHidden());
        // The default length of 1024 fills 64 rows of 16; the heading and one further row make 66.
        // By the same count 16 bytes give 3 rows and none give 2.
        EXPECT_EQ(grid->RowCount(), 66);
    }
    // Byte-swapped pairs: the banner "ZEMBRIT ..." reads "EZBMIR T" in view order.
    EXPECT_EQ(form->StringGridHex->Cell(0, 1), "000000");
    // Hex 45 is the letter E, which stands in the character grid one column further left.
    EXPECT_EQ(form->StringGridHex->Cell(1, 1), "45");
    EXPECT_EQ(form->StringGridASC->Cell(0, 1), "E");
    EXPECT_EQ(form->StringGridASC->Cell(1, 1), "Z");
    // The text is a single paragraph, with no line break at the end of each 16 bytes; the memo
    // wraps it for display only.
    EXPECT_EQ(form->MemoAsc->document()->blockCount(), 1);
    EXPECT_EQ(form->MemoAsc->toPlainText(), QString::fromLatin1(form->MemBlock->GetText()));
    EXPECT_TRUE(form->MemoAsc->toPlainText().startsWith("EZBMIR T"));
}

// The boxes' texts reach the wire by the number rule, as their low 16 bits.
TEST_F(MemoryPagesTest, TheReadBoxesGoOnTheWireAsTheirLow16Bits) {
    Read(" 256", "65552");
    ASSERT_TRUE(errors.empty());
    const auto params = FramesOf(FrameKind::ReadParams);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0][2] << 8 | params[0][3], 0x0100);
    EXPECT_EQ(params[0][6] << 8 | params[0][7], 16);
    EXPECT_EQ(form->StringGridHex->Cell(0, 1), "000100");
}

TEST_F(MemoryPagesTest, LengthZeroShowsOnlyPlaceholders) {
    Read("0", "0");
    ASSERT_TRUE(errors.empty());
    for (ui::TStringGrid* grid : {form->StringGridHex, form->StringGridASC}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cell(grid->FixedCols(), 1), kNoByte);
    }
    EXPECT_EQ(form->MemoAsc->document()->blockCount(), 1);
    EXPECT_EQ(form->MemoAsc->toPlainText(), "");
}

// A bad number or a silent unit: the pages keep what they showed, and the
// error box shows why; a bad number touches no port.
TEST_F(MemoryPagesTest, FailedReadLeavesThePagesAsTheyWere) {
    Read("$C000", "48");
    ASSERT_TRUE(errors.empty());
    const QStringList hex = Cells(*form->StringGridHex);
    const QStringList chars = Cells(*form->StringGridASC);
    const QString text = form->MemoAsc->toPlainText();

    struct Case {
        const char* address;
        const char* length;
        bool silent;
        const char* message;
        bool touchesPort;
    };
    const Case cases[] = {
        {"zz", "16", false, "'zz' is not a valid integer value.", false},
        {"0", "16", true, "Error waiting for port response.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.length);
        errors.clear();
        const auto reads = unit.RegisterReads();
        const auto writes = unit.RegisterWrites();
        unit.SetSilentAfterAnswers(c.silent ? std::optional<std::uint64_t>(0) : std::nullopt);
        Read(c.address, c.length);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.message);
        EXPECT_EQ(unit.RegisterReads() != reads || unit.RegisterWrites() != writes, c.touchesPort);
        EXPECT_EQ(Cells(*form->StringGridHex), hex);
        EXPECT_EQ(Cells(*form->StringGridASC), chars);
        EXPECT_EQ(form->MemoAsc->toPlainText(), text);
    }
    unit.SetSilentAfterAnswers(std::nullopt);
    errors.clear();
    Read("0", "16");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->StringGridHex->RowCount(), 3);
}

TEST_F(MemoryPagesTest, CursorsMoveTogetherBothWays) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    // The other grid follows one column to the left, from 5 to 4, and in the opposite direction
    // one to the right, from 0 to 1.
    Click(*form->StringGridHex, 5, 3);
    EXPECT_EQ(Cursor(*form->StringGridHex), QPoint(5, 3));
    EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(4, 3));
    Click(*form->StringGridASC, 0, 7);
    EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(0, 7));
    EXPECT_EQ(Cursor(*form->StringGridHex), QPoint(1, 7));
    // The flag has to be true again once a move is over; the next test but one checks the same
    // after a refused step.
    EXPECT_TRUE(form->SyncEnabled);
}

TEST_F(MemoryPagesTest, PlaceholderCellsRefuseTheCursorInBothGrids) {
    Read("1", "32"); // odd address: cell (0, 1) of the characters has no byte
    ShowHexEdit();
    // Puts both cursors on a cell with a byte first, so that a refused click can be told from one
    // that moved them.
    Click(*form->StringGridHex, 3, 2);
    const QPoint hex = Cursor(*form->StringGridHex);
    const QPoint chars = Cursor(*form->StringGridASC);
    ASSERT_EQ(form->StringGridHex->Cell(1, 1), kNoByte);
    Click(*form->StringGridHex, 1, 1);
    ASSERT_EQ(form->StringGridASC->Cell(0, 1), kNoByte);
    Click(*form->StringGridASC, 0, 1);
    EXPECT_EQ(Cursor(*form->StringGridHex), hex);
    EXPECT_EQ(Cursor(*form->StringGridASC), chars);
}

TEST_F(MemoryPagesTest, GridsScrollTogetherBothWays) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    form->StringGridHex->verticalScrollBar()->setValue(
        form->StringGridHex->verticalScrollBar()->value() + 10);
    // Row 1 is at the top at first, because the heading row does not scroll; ten steps further it
    // is row 11.
    EXPECT_EQ(form->StringGridHex->TopRow(), 11);
    EXPECT_EQ(form->StringGridASC->TopRow(), 11);

    // Sideways scrolling of the hex grid moves nothing in the other one.
    form->StringGridHex->horizontalScrollBar()->setValue(3);
    EXPECT_EQ(form->StringGridASC->TopRow(), 11);

    form->StringGridASC->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form->StringGridASC, Qt::Key_PageDown);
    }
    // How far a page goes depends on the grid's height, so only the direction and the agreement of
    // the two grids are checked.
    EXPECT_GT(form->StringGridASC->TopRow(), 11);
    EXPECT_EQ(form->StringGridHex->TopRow(), form->StringGridASC->TopRow());
}

TEST_F(MemoryPagesTest, HexTypingTakesTwoHexDigitsOnly) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    Click(*form->StringGridHex, 3, 2);
    const std::uint8_t before = ByteAt(3, 2);
    const QString cellBefore = form->StringGridHex->Cell(3, 2);

    // None of these is a hex digit, and Backspace must not clear the cell either.
    Type(*form->StringGridHex, {'g', ' ', Qt::Key_Backspace});
    EXPECT_EQ(ByteAt(3, 2), before);
    EXPECT_EQ(form->StringGridHex->Cell(3, 2), cellBefore);

    Type(*form->StringGridHex, {'4'});
    // One digit is not yet a byte: nothing is stored until the second one completes it.
    EXPECT_EQ(ByteAt(3, 2), before);
    Type(*form->StringGridHex, {'2'});
    EXPECT_EQ(ByteAt(3, 2), 0x42);
    // Hex 42 is the letter B, and hex column 3 is character column 2.
    EXPECT_EQ(form->StringGridASC->Cell(2, 2), "B");
}

TEST_F(MemoryPagesTest, CharacterTypingStoresShowsAndWrapsAtColumn15) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    Click(*form->StringGridASC, 15, 1);
    Type(*form->StringGridASC, {'x'});
    EXPECT_EQ(ByteAt(16, 1), 0x78);
    EXPECT_EQ(form->StringGridASC->Cell(15, 1), "x");
    EXPECT_EQ(form->StringGridHex->Cell(16, 1), "78");
    // From the last column the cursor goes on to column 0 of the next row, and the hex cursor
    // follows to column 1.
    EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(0, 2));
    EXPECT_EQ(Cursor(*form->StringGridHex), QPoint(1, 2));

    // The next character lands in the new cell, not the old one.
    Type(*form->StringGridASC, {'y'});
    EXPECT_EQ(form->StringGridASC->Cell(0, 2), "y");
    EXPECT_EQ(form->StringGridASC->Cell(15, 1), "x");
    EXPECT_EQ(ByteAt(1, 2), 'y');
}

// A typed character is stored as its byte in the window's 8-bit character
// set (Windows-1252); one outside the set is ignored and the cursor stays.
TEST_F(MemoryPagesTest, CharacterTypingTakesTheCharacterSetsCharactersOnly) {
    struct Case {
        const char* name;
        Qt::Key key;
        QString text;
        std::optional<std::uint8_t> byte;
    };
    const Case cases[] = {
        {"euro sign", static_cast<Qt::Key>(0x20AC), QString::fromUtf8("\u20AC"), 0x80},
        {"omega", Qt::Key_unknown, QString::fromUtf8("\u03A9"), std::nullopt},
    };
    form->ButtonReadRead->click();
    ShowHexEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(*form->StringGridASC, 3, 2);
        ASSERT_EQ(Cursor(*form->StringGridASC), QPoint(3, 2));
        const auto data = form->MemBlock->Data;
        const QString cell = form->StringGridASC->Cell(3, 2);
        TypeText(*form->StringGridASC, c.key, c.text);
        if (c.byte) {
            EXPECT_EQ(ByteAt(4, 2), *c.byte);
            EXPECT_EQ(form->StringGridASC->Cell(3, 2), c.text);
            EXPECT_EQ(form->StringGridHex->Cell(4, 2),
                      QString::number(*c.byte, 16).toUpper().rightJustified(2, '0'));
            EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(4, 2));
            EXPECT_EQ(Cursor(*form->StringGridHex), QPoint(5, 2));
        } else {
            EXPECT_EQ(form->MemBlock->Data, data);
            EXPECT_EQ(form->StringGridASC->Cell(3, 2), cell);
            EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(3, 2));
        }
    }
}

// The hex grid takes hex digits only: a character beyond Latin-1 changes
// nothing, also where the character set has a byte for it.
TEST_F(MemoryPagesTest, HexTypingIgnoresCharactersBeyondLatinOne) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    Click(*form->StringGridHex, 3, 2);
    const auto data = form->MemBlock->Data;
    const QStringList hex = Cells(*form->StringGridHex);
    const QStringList chars = Cells(*form->StringGridASC);
    // The euro sign has byte 80 in the character set, but it is no hex digit and so must not get
    // in here.
    TypeText(*form->StringGridHex, static_cast<Qt::Key>(0x20AC), QString::fromUtf8("\u20AC"));
    TypeText(*form->StringGridHex, Qt::Key_unknown, QString::fromUtf8("\u6F22"));
    Click(*form->StringGridHex, 5, 2); // closes any editor the keys opened
    EXPECT_EQ(form->MemBlock->Data, data);
    EXPECT_EQ(Cells(*form->StringGridHex), hex);
    EXPECT_EQ(Cells(*form->StringGridASC), chars);
}

// Printed characters go on the wire as their byte in the character set, and
// the grids show a read byte as its character.
TEST_F(MemoryPagesTest, CharacterSetBytesPrintAndReadBack) {
    form->EditPrintX->setText("0");
    form->EditPrintY->setText("0");
    form->EditPrintString->setText(QString::fromUtf8("\u20AC\u0153"));
    form->ButtonPrintPrint->click();
    const auto texts = FramesOf(FrameKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // One byte for each character, then FF at the end of the frame.
    EXPECT_EQ(texts[0], (std::vector<std::uint8_t>{0x80, 0x9C, 0xFF}));

    // The screen's first row begins at 0x0100, where the two characters were printed.
    Read("$0100", "2");
    ASSERT_TRUE(errors.empty());
    // Each pair of bytes shows swapped.
    EXPECT_EQ(form->StringGridASC->Cell(0, 1), QString::fromUtf8("\u0153"));
    EXPECT_EQ(form->StringGridASC->Cell(1, 1), QString::fromUtf8("\u20AC"));
    EXPECT_EQ(form->StringGridHex->Cell(1, 1), "9C");
    EXPECT_EQ(form->StringGridHex->Cell(2, 1), "80");
}

TEST_F(MemoryPagesTest, CharacterTypingOnAPlaceholderChangesNothing) {
    form->ButtonReadRead->click();
    ShowHexEdit();
    // The cursor is placed while the cell still holds a byte, as a click on a placeholder would be
    // refused.
    Click(*form->StringGridASC, 0, 1);
    Read("1", "32"); // the cursor stays on (0, 1), which now shows "**"
    ASSERT_EQ(Cursor(*form->StringGridASC), QPoint(0, 1));
    // Taken after the second read, so that only the effect of the key is compared.
    const auto data = form->MemBlock->Data;
    const QStringList chars = Cells(*form->StringGridASC);
    const QStringList hex = Cells(*form->StringGridHex);
    Type(*form->StringGridASC, {'q'});
    // Moving on closes any editor the key might have opened.
    Click(*form->StringGridASC, 2, 1);
    EXPECT_EQ(form->MemBlock->Data, data);
    EXPECT_EQ(Cells(*form->StringGridASC), chars);
    EXPECT_EQ(Cells(*form->StringGridHex), hex);
    EXPECT_EQ(Cursor(*form->StringGridASC), QPoint(2, 1));
}

} // namespace
} // namespace zembrit::test
