// The window's look and keys beyond the form file: whole captions, the memo's
// font, raised and flat panels, and Enter on a focused button.
#include "tests/ui/window/window_fixture.h"

#include "ui/form_look.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace zembrit::test {
namespace {

using FormLookTest = WindowTest;

TEST_F(FormLookTest, EveryLabelShowsItsWholeCaption) {
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    // Label1 to Label7. The count keeps the loop from passing over a label that is gone.
    ASSERT_EQ(labels.size(), 7);
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        const QString text = label->text();
        // The contents rectangle leaves out the label's frame and margins, so this is the space
        // the caption really has.
        const QRect room = label->contentsRect();
        EXPECT_LE(metrics.horizontalAdvance(text), room.width());
        // The last glyph's ink, too.
        EXPECT_LE(metrics.boundingRect(text).right() + 1, room.width());
    }
}

// SizeToCaption may only widen. A label with room to spare keeps its 200 pixels, and one that is
// too narrow keeps its position and height and grows to CaptionWidth.
TEST_F(FormLookTest, LabelsNoWiderThanTheirCaptionKeepTheirSize) {
    QLabel wide("ab");
    wide.resize(200, 13);
    ui::SizeToCaption(wide);
    EXPECT_EQ(wide.size(), QSize(200, 13));

    QLabel narrow("A caption longer than its box");
    narrow.setGeometry(7, 9, 10, 13);
    ui::SizeToCaption(narrow);
    EXPECT_EQ(narrow.geometry().topLeft(), QPoint(7, 9));
    EXPECT_EQ(narrow.height(), 13);
    EXPECT_EQ(narrow.width(), ui::CaptionWidth(narrow));
    EXPECT_GE(narrow.width(), QFontMetrics(narrow.font()).horizontalAdvance(narrow.text()));
}

// The memo lays its text out in the window's font, also where the platform
// gives text boxes a font of their own (desktop themes do).
TEST_F(FormLookTest, MemoShowsItsTextInTheWindowsFont) {
    const QFont windowFont = form->font();
    // The document's default font decides how the memo lays out its text and is separate from the
    // font of the viewport, so both are checked.
    auto expectWindowFont = [&](const QPlainTextEdit& memo) {
        const QFontInfo used(memo.document()->defaultFont());
        EXPECT_EQ(used.family(), QFontInfo(windowFont).family());
        EXPECT_EQ(used.pixelSize(), 11);
        EXPECT_EQ(QFontInfo(memo.viewport()->font()).pixelSize(), 11);
    };
    {
        SCOPED_TRACE("the toolkit's fonts");
        expectWindowFont(*form->MemoAsc);
    }
    {
        SCOPED_TRACE("a theme's font for text boxes");
        const QFont themeFont("DejaVu Sans Mono", 15);
        // A font set for a class name applies to widgets of that class throughout the application.
        // It has to be in place before the window is built, since construction is where the memo
        // must prevail over it.
        QApplication::setFont(themeFont, "QPlainTextEdit");
        QApplication::setFont(themeFont, "QAbstractScrollArea");
        ui::TForm1 themed(emulated.machine());
        // These settings outlive the window, so they are replaced before the checks and later
        // tests do not get the theme's font.
        QApplication::setFont(QFont(), "QPlainTextEdit");
        QApplication::setFont(QFont(), "QAbstractScrollArea");
        expectWindowFont(*themed.MemoAsc);
    }
}

// Pixels along the middle of each edge of a widget's picture, and the pixel
// just inside the top edge.
struct Edges {
    QRgb top, left, bottom, right, inside;
};

// Draws the widget into an image, so it need not be on the screen. At one image pixel per unit,
// Panel1 with 185 by 169 is read at (92, 0), (0, 84), (92, 168), (184, 84) and, for the inside,
// (92, 1).
Edges EdgesOf(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const int w = image.width();
    const int h = image.height();
    return {image.pixel(w / 2, 0), image.pixel(0, h / 2), image.pixel(w / 2, h - 1),
            image.pixel(w - 1, h / 2), image.pixel(w / 2, 1)};
}

TEST_F(FormLookTest, RaisedPanelsAreLightTopLeftAndDarkBottomRight) {
    for (const auto& [name, palette] : {std::pair{"toolkit palette", form->palette()},
                                        std::pair{"dark palette", DarkPalette()}}) {
        SCOPED_TRACE(name);
        // The panels take the form's palette over. The second palette shows that the bevel follows
        // it and is not drawn in fixed colours.
        form->setPalette(palette);
        for (QFrame* panel : {form->Panel1, form->Panel2, form->Panel3}) {
            SCOPED_TRACE(panel->objectName().toStdString());
            const QRgb light = panel->palette().color(QPalette::Light).rgb();
            const QRgb dark = panel->palette().color(QPalette::Dark).rgb();
            // With equal colours the four edge checks would prove nothing, so the test stops here.
            ASSERT_NE(light, dark);
            const Edges edges = EdgesOf(*panel);
            EXPECT_EQ(edges.top, light);
            EXPECT_EQ(edges.left, light);
            EXPECT_EQ(edges.bottom, dark);
            EXPECT_EQ(edges.right, dark);
            // The bevel stands out against the panel's face.
            const QRgb face = panel->palette().color(QPalette::Window).rgb();
            EXPECT_EQ(edges.inside, face);
            EXPECT_NE(face, light);
            EXPECT_NE(face, dark);
        }
    }
}

TEST_F(FormLookTest, TheEditPanelStaysFlat) {
    const Edges edges = EdgesOf(*form->PanelEditHex);
    // Three comparisons link the four edges, so one colour must run all round; a bevel would
    // differ between top and bottom.
    EXPECT_EQ(edges.top, edges.bottom);
    EXPECT_EQ(edges.left, edges.right);
    EXPECT_EQ(edges.top, edges.left);
}

// Return, keypad Enter and Space click a focused push button; Enter with a
// modifier and other keys do not.
TEST_F(FormLookTest, EnterAndSpaceClickAFocusedButton) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const KeyCase cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
        {"letter", Qt::Key_A, Qt::NoModifier, 0},
    };
    form->show();
    // A button on a page that is not showing cannot hold the focus, so its page comes to the front
    // first. The events are then processed so that the window is active before the focus is
    // checked.
    form->PageControl1->setCurrentWidget(form->TabSheetNT);
    form->activateWindow();
    form->ButtonNT->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->ButtonNT->hasFocus());
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each key starts its count at zero.
        QSignalSpy clicked(form->ButtonNT, &QPushButton::clicked);
        QTest::keyClick(form->ButtonNT, c.key, c.modifiers);
        EXPECT_EQ(clicked.count(), c.clicks);
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab change pages, wrapping at either end, from
// whichever control has the focus (the hex grid too), as in the Win32 window.
TEST_F(FormLookTest, CtrlTabAndCtrlShiftTabChangePages) {
    form->ButtonReadReadClick(); // shows the grids
    ASSERT_TRUE(errors.empty());
    form->show();
    form->activateWindow();
    form->PageControl1->setCurrentIndex(0);
    form->EditPrintX->setFocus();
    QApplication::processEvents();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        seen.push_back(form->PageControl1->currentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));

    form->PageControl1->setCurrentWidget(form->TabSheetEdit);
    form->StringGridHex->setFocus();
    QApplication::processEvents();
    const int col = form->StringGridHex->Col();
    QTest::keyClick(form->StringGridHex, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(form->StringGridHex->Col(), col) << "the grid's Tab moved nothing";
    form->PageControl1->setCurrentIndex(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->PageControl1->currentIndex(), 4) << "Ctrl+Shift+Tab wraps to the last page";
}

TEST_F(FormLookTest, EnterClicksEveryButtonOfTheWindow) {
    const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 4);
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The key goes straight to the button, so neither focus nor a visible window is needed.
        // The form's default values are valid, which is why the clicks must leave no error behind.
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 1);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace zembrit::test
