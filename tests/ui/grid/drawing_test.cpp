// What the grid draws: the header row and the label column in the grid's own
// font, and non-printing characters as a dim mark in the window module's
// colour for it, in light and dark palettes.
#include "tests/support/qt_values.h"
#include "tests/ui/grid/grid_fixture.h"
#include "window/byte_marks.h"

#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <map>
#include <optional>

namespace zembrit::ui::test {
namespace {

// The ink of a text inside a rectangle of a rendering: the bounding box of
// the pixels that differ from the rectangle's most common colour (its
// background), and the colour furthest from that background.
struct Ink {
    QRect box;
    QColor strongest;
    QColor background;
};

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

Ink InkIn(const QImage& image, QRect area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    Ink ink;
    ink.background = QColor(background);
    int strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int distance = Distance(image.pixel(x, y), background);
            if (distance > 60) {
                ink.box |= QRect(x, y, 1, 1);
            }
            if (distance > strongest) {
                strongest = distance;
                ink.strongest = QColor(image.pixel(x, y));
            }
        }
    }
    return ink;
}

class GridDrawing : public GridFixture {
protected:
    QImage Render(TStringGrid& grid) {
        QCoreApplication::processEvents();
        return grid.grab().toImage();
    }
    // A cell's rectangle in the grid's own coordinates, without its grid lines.
    static QRect CellArea(TStringGrid& grid, int col, int row) {
        const QModelIndex index =
            grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols());
        return grid.visualRect(index)
            .translated(grid.viewport()->geometry().topLeft())
            .adjusted(1, 1, -2, -2);
    }
    static QRect HeaderArea(TStringGrid& grid, int col) {
        const QHeaderView* header = grid.horizontalHeader();
        const int section = col - grid.FixedCols();
        return QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                     header->height())
            .translated(header->geometry().topLeft())
            .adjusted(1, 1, -2, -2);
    }
    static QRect LabelArea(TStringGrid& grid, int row) {
        const QHeaderView* labels = grid.verticalHeader();
        const int section = row - grid.FixedRows();
        return QRect(0, labels->sectionViewportPosition(section), labels->width(),
                     labels->sectionSize(section))
            .translated(labels->geometry().topLeft())
            .adjusted(1, 1, -2, -2);
    }
};

// The same text in a header, a label and a data cell: the same glyphs.
TEST_F(GridDrawing, HeadersAndLabelsUseTheGridsFont) {
    for (const char* text : {"+10", "0C", "-1"}) {
        SCOPED_TRACE(text);
        hex->SetColWidth(3, 30);
        hex->SetColWidth(0, 48);
        hex->SetCell(3, 0, text);
        hex->SetCell(3, 2, text);
        hex->SetCell(0, 3, text);
        const QImage image = Render(*hex);
        const Ink header = InkIn(image, HeaderArea(*hex, 3));
        const Ink cell = InkIn(image, CellArea(*hex, 3, 2));
        const Ink label = InkIn(image, LabelArea(*hex, 3));
        ASSERT_FALSE(cell.box.isEmpty());
        EXPECT_EQ(header.box.size(), cell.box.size());
        EXPECT_EQ(label.box.size(), cell.box.size());
    }
    for (const QHeaderView* header :
         {hex->horizontalHeader(), hex->verticalHeader(), chars->horizontalHeader()}) {
        // The font a header's painter starts with: its viewport's.
        const QFont painted = header->viewport()->font();
        EXPECT_EQ(QFontInfo(painted).pixelSize(), 11);
        EXPECT_EQ(painted.family().toStdString(), hex->font().family().toStdString());
    }
}

// A cell's text sits in the middle of its cell, in the window's grid font and
// in the application's default font alike (a grid that never had a font set).
TEST_F(GridDrawing, CellTextIsCentredVertically) {
    for (const bool ownFont : {true, false}) {
        SCOPED_TRACE(ownFont ? "the grid font" : "the default font");
        TStringGrid grid(&window);
        ConfigureHexGrid(grid, 4);
        grid.SetDefaultRowHeight(40);
        if (!ownFont) {
            grid.setFont(QApplication::font());
        }
        grid.resize(400, 200);
        grid.show();
        grid.SetCell(3, 2, "0C");
        const QImage image = Render(grid);
        const QRect area = CellArea(grid, 3, 2);
        const Ink ink = InkIn(image, area);
        ASSERT_FALSE(ink.box.isEmpty());
        const int above = ink.box.top() - area.top();
        const int below = area.bottom() - ink.box.bottom();
        EXPECT_LE(std::abs(above - below), 4) << "above " << above << ", below " << below;
    }
}

// Control bytes show a mark: small, dimmer than text but clearly there, in a
// light and a dark palette; a blank shows nothing; the cell keeps its byte.
TEST_F(GridDrawing, NonPrintingBytesShowADimMark) {
    const std::string controls[] = {std::string(1, '\0'), "\x01", "\x1F", "\x7F"};
    for (const auto& [name, palette] : {std::pair{"light", zembrit::test::LightPalette()},
                                        std::pair{"dark", zembrit::test::DarkPalette()}}) {
        SCOPED_TRACE(name);
        chars->setPalette(palette);
        for (int col = 0; col < 4; ++col) {
            chars->SetCell(col, 2, controls[col]);
        }
        chars->SetCell(4, 2, " ");
        chars->SetCell(5, 2, "A");
        chars->SetCell(6, 2, "\xB7"); // a real middle dot, drawn as text
        const QImage image = Render(*chars);

        const Ink letter = InkIn(image, CellArea(*chars, 5, 2));
        const Ink dot = InkIn(image, CellArea(*chars, 6, 2));
        const int textContrast = Distance(letter.strongest.rgb(), letter.background.rgb());
        ASSERT_GT(textContrast, 300);
        EXPECT_TRUE(InkIn(image, CellArea(*chars, 4, 2)).box.isEmpty()) << "a blank";
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(chars->CellBytes(col, 2), controls[col]);
            const Ink mark = InkIn(image, CellArea(*chars, col, 2));
            ASSERT_FALSE(mark.box.isEmpty()) << "the cell looks blank";
            EXPECT_EQ(mark.box, dot.box.translated(CellArea(*chars, col, 2).topLeft() -
                                                   CellArea(*chars, 6, 2).topLeft()))
                << "a middle dot";
            const int contrast = Distance(mark.strongest.rgb(), mark.background.rgb());
            EXPECT_LT(contrast, textContrast * 3 / 4) << "dim";
            EXPECT_GT(contrast, textContrast / 4) << "readable";
        }
        const Ink realDot = InkIn(image, CellArea(*chars, 6, 2));
        EXPECT_GE(Distance(realDot.strongest.rgb(), realDot.background.rgb()), textContrast * 3 / 4)
            << "a printable middle dot keeps the text colour";
    }
}

// The mark is drawn in the window module's colour for it, halfway between the
// grid's text and base colours: in a font large enough that the dot has
// pixels it covers whole.
TEST_F(GridDrawing, TheControlMarkIsInTheWindowModulesColour) {
    const auto rgb = [](const QColor& c) {
        return window::workbench::Rgb{static_cast<std::uint8_t>(c.red()),
                                      static_cast<std::uint8_t>(c.green()),
                                      static_cast<std::uint8_t>(c.blue())};
    };
    for (const auto& [name, palette] : {std::pair{"light", zembrit::test::LightPalette()},
                                        std::pair{"dark", zembrit::test::DarkPalette()}}) {
        SCOPED_TRACE(name);
        TStringGrid grid(&window);
        ConfigureCharGrid(grid, 3);
        QFont large = GridFont();
        large.setPixelSize(64);
        grid.setFont(large);
        grid.SetDefaultColWidth(64);
        grid.SetDefaultRowHeight(72);
        grid.setPalette(palette);
        grid.resize(300, 200);
        grid.show();
        grid.SetCell(2, 1, "\x01"); // not the cursor cell, which shows selected
        const Ink mark = InkIn(Render(grid), CellArea(grid, 2, 1));
        ASSERT_FALSE(mark.box.isEmpty());
        const window::workbench::Rgb want = window::workbench::ControlMarkColour(
            rgb(palette.color(QPalette::Active, QPalette::Text)),
            rgb(palette.color(QPalette::Active, QPalette::Base)));
        EXPECT_EQ(rgb(mark.strongest), want) << mark.strongest.name().toStdString();
    }
}

} // namespace
} // namespace zembrit::ui::test
