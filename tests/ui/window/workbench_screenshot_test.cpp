// Pictures of the workbench for docs/using-the-window.md: the Hex Edit page
// after a second read that found changed bytes (and one local edit), each
// drawn in the window module's colour for it, and the tooltip over a changed
// byte, shown through the grid's own tooltip event.
// They go to ZEMBRIT_SCREENSHOT_DIR (the build folder).
#include "tests/ui/window/window_fixture.h"

#include "window/byte_marks.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace zembrit::test {
namespace {

using WorkbenchScreenshotTest = WindowTest;

QLabel* ShownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return qobject_cast<QLabel*>(widget);
        }
    }
    return nullptr;
}

TEST_F(WorkbenchScreenshotTest, ChangedBytesAndATooltip) {
    form->setWindowTitle("Win Zembrit (emulated remote unit)");
    form->EditReadAddress->setText("$0100");
    form->EditReadLength->setText("264");
    form->ButtonReadRead->click();
    for (const std::uint16_t address : {0x0103, 0x0104, 0x0125, 0x0140, 0x0141, 0x0177}) {
        unit.Memory()[address] = static_cast<std::uint8_t>(unit.Memory()[address] ^ 0x5A);
    }
    form->ButtonReadRead->click();
    ASSERT_TRUE(errors.empty());
    // One local edit, in the hex grid's cell (8, 3), as its editor leaves it.
    form->StringGridHex->SetCellText(8, 3, "7F");
    form->StringGridHexSetEditText(8, 3, "7F");
    form->show();
    form->PageControl1->setCurrentWidget(form->TabSheetEdit);
    form->StringGridHex->SetCol(1);
    form->StringGridHex->SetRow(5);
    QApplication::processEvents();

    const QString dir = QStringLiteral(ZEMBRIT_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    QImage page = form->grab().toImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page.save(QDir(dir).filePath("zembrit-changed-bytes.png")));

    // The changed byte at 0x0125 (hex cell (5, 3)) and the edited one are
    // drawn in the window module's colours for them, taken from the grid's
    // palette: each cell's top right corner, which holds no text.
    ui::TStringGrid& grid = *form->StringGridHex;
    const auto rgb = [](const QColor& c) {
        return window::workbench::Rgb{static_cast<std::uint8_t>(c.red()),
                                      static_cast<std::uint8_t>(c.green()),
                                      static_cast<std::uint8_t>(c.blue())};
    };
    const QPalette& palette = grid.palette();
    const auto base = rgb(palette.color(QPalette::Active, QPalette::Base));
    const struct {
        const char* what;
        int col, row;
        QPalette::ColorRole accent;
    } marks[] = {{"changed", 5, 3, QPalette::Highlight}, {"edited", 8, 3, QPalette::LinkVisited}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.what);
        const QRect cellRect = grid.visualRect(
            grid.model()->index(m.row - grid.FixedRows(), m.col - grid.FixedCols()));
        const QPoint corner =
            grid.viewport()->mapTo(form.get(), QPoint(cellRect.right() - 2, cellRect.top() + 2));
        const QColor drawn = page.pixelColor(corner * page.devicePixelRatio());
        EXPECT_EQ(rgb(drawn), window::workbench::MarkBackground(
                                  base, rgb(palette.color(QPalette::Active, m.accent))));
        EXPECT_NE(drawn, palette.color(QPalette::Base));
    }

    // The tooltip over the changed byte.
    const QModelIndex index = grid.model()->index(3 - grid.FixedRows(), 5 - grid.FixedCols());
    const QPoint at = grid.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    QApplication::processEvents();
    QLabel* tip = ShownToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), index.data(Qt::ToolTipRole).toString());
    EXPECT_TRUE(tip->text().startsWith("Address 000125\n")) << tip->text().toStdString();
    EXPECT_TRUE(tip->text().contains("at the previous read"));

    // The tooltip is a window of its own: drawn onto the page where it stands.
    {
        QPainter painter(&page);
        const QPoint offset = tip->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(offset, tip->grab());
    }
    EXPECT_TRUE(page.save(QDir(dir).filePath("zembrit-byte-tooltip.png")));
}

} // namespace
} // namespace zembrit::test
