// The form against the window's layout: every control's name, kind, parent,
// geometry and text; the pages; the tab order; the fonts; the grids'
// settings; and the binding of every handler to its control's event.
#include "tests/ui/window/qt_messages.h"
#include "tests/ui/window/window_fixture.h"
#include "window/grid_shape.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

namespace zembrit::test {
namespace {

// Compares a freshly built window with fixed expectations, so that a change to the form shows up
// as a named difference. A table of controls drives the main check: each is found by name, then
// its class, parent, geometry and text are compared. Further tests cover what the table leaves
// out: pages, frames, tab order, fonts, grid settings and signal bindings. The binding test
// removes the connections it checks, so it relies on the fixture building a new form for each
// test. The last test builds its own form, because it judges the warnings raised while a form is
// constructed.
struct ControlCase {
    const char* name;
    const char* className;
    const char* parent;
    QRect geometry;
    const char* text; // caption or text; null for none
};

// Geometry is left, top, width and height within the parent, so Label1 sits 24 pixels from the
// left of Panel1 and not of the window. For a label the width is only a minimum. A null text skips
// the text check, while the empty string given for MemoAsc requires an empty memo. The tab pages
// appear only as parents; PagesComeInOrderWithTheirCaptions checks them.
const ControlCase kControls[] = {
    {"PageControl1", "QTabWidget", "Form1", {0, 0, 625, 305}, nullptr},
    {"Panel1", "QFrame", "TabSheetPrint", {128, 56, 185, 169}, nullptr},
    {"Label1", "QLabel", "Panel1", {24, 16, 34, 13}, "X Pos :"},
    {"EditPrintX", "QLineEdit", "Panel1", {64, 16, 65, 21}, "5"},
    {"Label2", "QLabel", "Panel1", {24, 48, 34, 13}, "Y Pos :"},
    {"EditPrintY", "QLineEdit", "Panel1", {64, 48, 65, 21}, "5"},
    {"EditPrintString", "QLineEdit", "Panel1", {8, 88, 169, 21}, "HELLO WORLD..."},
    {"ButtonPrintPrint", "QPushButton", "Panel1", {24, 120, 137, 33}, "Print"},
    {"Panel2", "QFrame", "TabSheetPrint", {344, 56, 137, 97}, nullptr},
    {"ButtonPrintFill", "QPushButton", "Panel2", {24, 8, 97, 41}, "Fill Screen"},
    {"Label3", "QLabel", "Panel2", {8, 64, 53, 13}, "With Char :"},
    {"EditFill", "QLineEdit", "Panel2", {64, 64, 65, 21}, "32"},
    {"Panel3", "QFrame", "TabSheetRead", {216, 64, 161, 121}, nullptr},
    {"Label4", "QLabel", "Panel3", {19, 16, 38, 13}, "Address"},
    {"EditReadAddress", "QLineEdit", "Panel3", {64, 16, 65, 21}, "0"},
    {"Label5", "QLabel", "Panel3", {24, 48, 33, 13}, "Length"},
    {"EditReadLength", "QLineEdit", "Panel3", {64, 48, 65, 21}, "1024"},
    {"ButtonReadRead", "QPushButton", "Panel3", {24, 80, 105, 33}, "Read"},
    {"PanelEditHex", "QFrame", "TabSheetEdit", {0, 0, 609, 277}, nullptr},
    {"StringGridHex", "zembrit::ui::TStringGrid", "PanelEditHex", {0, 0, 425, 273}, nullptr},
    {"StringGridASC", "zembrit::ui::TStringGrid", "PanelEditHex", {424, 0, 193, 273}, nullptr},
    {"MemoAsc", "QPlainTextEdit", "TabSheetText", {8, 8, 601, 265}, ""},
    {"ButtonNT", "QPushButton", "TabSheetNT", {192, 72, 201, 41}, "Enable Windows NT Support"},
    {"Label6",
     "QLabel",
     "TabSheetNT",
     {16, 200, 432, 16},
     "This requires GIVEIO.SYS to be installed and enabled on your computer. "},
    {"Label7", "QLabel", "TabSheetNT", {16, 224, 170, 16}, "See README file for details."},
    {"StatusBar", "QStatusBar", "Form1", {0, 306, 626, 19}, nullptr},
};

// Tries each kind of widget that carries a text, as they share no common accessor. Other kinds,
// such as frames and grids, give an empty string, so their rows in kControls must keep a null text
// or an empty one.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return button->text();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        return memo->toPlainText();
    }
    return {};
}

using FormLayoutTest = WindowTest;

TEST_F(FormLayoutTest, EveryControlHasItsKindParentGeometryAndText) {
    for (const ControlCase& expected : kControls) {
        SCOPED_TRACE(expected.name);
        auto* widget = form->findChild<QWidget*>(expected.name);
        // Stops the whole test at a missing control, since the lines below use the pointer. The
        // search by name goes through all levels of the window, which is why the parent needs its
        // own check.
        ASSERT_NE(widget, nullptr);
        // The meta-object gives the widget's own class with its namespace, so a derived class that
        // declares Q_OBJECT would not pass for its base.
        EXPECT_STREQ(widget->metaObject()->className(), expected.className);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), expected.parent);
        if (qobject_cast<QLabel*>(widget)) {
            // A label grows to its caption from its top-left corner.
            EXPECT_EQ(widget->pos(), expected.geometry.topLeft());
            EXPECT_EQ(widget->height(), expected.geometry.height());
            EXPECT_GE(widget->width(), expected.geometry.width());
        } else {
            EXPECT_EQ(widget->geometry(), expected.geometry);
        }
        if (expected.text) {
            EXPECT_EQ(TextOf(widget), expected.text);
        }
    }
}

TEST_F(FormLayoutTest, PagesComeInOrderWithTheirCaptions) {
    const std::vector<std::pair<QWidget*, QString>> pages = {{form->TabSheetPrint, "Print"},
                                                             {form->TabSheetRead, "Read"},
                                                             {form->TabSheetEdit, "Hex Edit"},
                                                             {form->TabSheetText, "ASC Text"},
                                                             {form->TabSheetNT, "Windows NT"}};
    // Must be an ASSERT: the loop runs over the tabs that exist and indexes pages with the same
    // number, so an extra tab would read past the end of the vector.
    ASSERT_EQ(form->PageControl1->count(), static_cast<int>(pages.size()));
    for (int i = 0; i < form->PageControl1->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->PageControl1->widget(i), pages[i].first);
        EXPECT_EQ(form->PageControl1->tabText(i), pages[i].second);
    }
}

TEST_F(FormLayoutTest, PanelsAreRaisedAndTheEditPanelIsFlat) {
    for (QFrame* panel : {form->Panel1, form->Panel2, form->Panel3}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        EXPECT_EQ(panel->frameShape(), QFrame::Panel);
        EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    }
    // The list type is spelled out because the panel and the grids have different pointer types,
    // from which a plain braced list could not deduce one.
    for (QFrame* flat : std::initializer_list<QFrame*>{form->PanelEditHex, form->StringGridHex,
                                                       form->StringGridASC}) {
        SCOPED_TRACE(flat->objectName().toStdString());
        EXPECT_EQ(flat->frameShadow(), QFrame::Plain);
    }
}

TEST_F(FormLayoutTest, TabOrderFollowsTheLayout) {
    // On the Read page the order is not the one seen from top to bottom: the button comes first,
    // then the length, then the address.
    const QStringList expected = {
        "PageControl1",    "EditPrintX",    "EditPrintY",     "EditPrintString", "ButtonPrintPrint",
        "ButtonPrintFill", "EditFill",      "ButtonReadRead", "EditReadLength",  "EditReadAddress",
        "StringGridHex",   "StringGridASC", "MemoAsc",        "ButtonNT"};
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it is back at the form. It also passes
    // widgets that are not in the list, such as the inner parts of composite controls; the name
    // filter drops those, and a name met twice is kept once. Comparing the whole list afterwards
    // catches a missing control as well as a wrong order.
    for (QWidget* w = form->nextInFocusChain(); w != form.get(); w = w->nextInFocusChain()) {
        if (expected.contains(w->objectName()) && !chain.contains(w->objectName())) {
            chain.push_back(w->objectName());
        }
    }
    EXPECT_EQ(chain, expected);
}

TEST_F(FormLayoutTest, FontsAreTheFormsWithTheirSubstitutes) {
    // QFont holds the family that was asked for, while QFontInfo tells which one the system found
    // for it. Both are checked, as a lost substitution would leave the first unchanged and still
    // alter the text's widths. The second check needs the Liberation fonts on the machine that
    // runs the test.
    EXPECT_EQ(form->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(QFontInfo(form->font()).family(), "Liberation Sans");

    // Controls without a font of their own use the window's.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form->EditPrintX, form->ButtonPrintPrint, form->Label1,
                                         form->MemoAsc, form->StatusBar}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->font().family(), "MS Sans Serif");
        EXPECT_EQ(widget->font().pixelSize(), 11);
    }
    for (QLabel* label : {form->Label6, form->Label7}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->font().family(), "MS Sans Serif");
        // These two labels have a larger font of their own, in line with their height of 16 in
        // kControls against 13 for the others.
        EXPECT_EQ(label->font().pixelSize(), 13);
    }
    for (QWidget* grid :
         std::initializer_list<QWidget*>{form->StringGridHex, form->StringGridASC}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->font().family(), "Courier New");
        EXPECT_EQ(grid->font().pixelSize(), 11);
        EXPECT_EQ(QFontInfo(grid->font()).family(), "Liberation Mono");
    }
}

TEST_F(FormLayoutTest, GridsHaveTheirSettings) {
    // The column counts include the fixed ones: the hex grid has one address column and 16 byte
    // columns, 17 in all, and the character grid has just its 16. Both start with two rows, the
    // fixed heading and one row below it.
    struct GridCase {
        ui::TStringGrid* grid;
        int cols, fixedCols, colWidth;
        Qt::ScrollBarPolicy scrollBars;
    };
    const GridCase cases[] = {
        {form->StringGridHex, 17, 1, 21, Qt::ScrollBarAsNeeded},
        {form->StringGridASC, 16, 0, 10, Qt::ScrollBarAlwaysOff},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        EXPECT_EQ(c.grid->ColCount(), c.cols);
        EXPECT_EQ(c.grid->RowCount(), 2);
        EXPECT_EQ(c.grid->FixedCols(), c.fixedCols);
        EXPECT_EQ(c.grid->FixedRows(), 1);
        EXPECT_EQ(c.grid->ColWidth(1), c.colWidth);
        // The view's sections hold a cell and its grid line.
        const int gridLine = c.grid->columnWidth(1) - c.grid->ColWidth(1);
        // The line's width is taken from the columns and then expected in the rows too. If a
        // column of 21 took up 22 pixels in the view, the line would be 1 and a row of 16 would
        // have to take up 17.
        EXPECT_EQ(c.grid->rowHeight(0), 16 + gridLine);
        EXPECT_EQ(c.grid->verticalScrollBarPolicy(), c.scrollBars);
        EXPECT_EQ(c.grid->horizontalScrollBarPolicy(), c.scrollBars);
        EXPECT_TRUE(c.grid->showGrid());
        EXPECT_EQ(c.grid->selectionMode(), QAbstractItemView::SingleSelection);
    }
    EXPECT_EQ(form->MemoAsc->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(form->MemoAsc->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The command-line tool's grid view copies the form's grids through the
// shape that the memory block states; the two must not drift apart.
TEST_F(FormLayoutTest, GridsHaveTheShapeTheToolCopies) {
    // Together with the counts in GridsHaveTheirSettings this ties the constants to 17 and 16.
    // Changing a grid's columns therefore means changing the form, the constant and that test
    // together.
    EXPECT_EQ(form->StringGridHex->ColCount(), HexGridColumns);
    EXPECT_EQ(form->StringGridASC->ColCount(), CharGridColumns);
}

// Each handler is bound to its control's event: disconnecting the binding
// succeeds only where the form made it.
TEST_F(FormLayoutTest, EveryHandlerIsBoundToItsEvent) {
    struct Binding {
        QObject* sender;
        const char* signal;
        const char* slot;
    };
    // The character grid has no rows for GetEditMask and SetEditText, because its typing is
    // handled in KeyPress alone. The signatures are matched as text, so a changed parameter type
    // in a handler must be changed here as well.
    const Binding bindings[] = {
        {form->ButtonPrintPrint, SIGNAL(clicked()), SLOT(ButtonPrintPrintClick())},
        {form->ButtonPrintFill, SIGNAL(clicked()), SLOT(ButtonPrintFillClick())},
        {form->ButtonNT, SIGNAL(clicked()), SLOT(ButtonNTClick())},
        {form->ButtonReadRead, SIGNAL(clicked()), SLOT(ButtonReadReadClick())},
        {form->StringGridHex, SIGNAL(SelectCell(int, int, bool&)),
         SLOT(StringGridHexSelectCell(int, int, bool&))},
        {form->StringGridHex, SIGNAL(KeyPress(QChar&)), SLOT(StringGridHexKeyPress(QChar&))},
        {form->StringGridHex, SIGNAL(GetEditMask(int, int, QString&)),
         SLOT(StringGridHexGetEditMask(int, int, QString&))},
        {form->StringGridHex, SIGNAL(SetEditText(int, int, QString)),
         SLOT(StringGridHexSetEditText(int, int, QString))},
        {form->StringGridHex, SIGNAL(TopLeftChanged()), SLOT(StringGridHexTopLeftChanged())},
        {form->StringGridASC, SIGNAL(SelectCell(int, int, bool&)),
         SLOT(StringGridASCSelectCell(int, int, bool&))},
        {form->StringGridASC, SIGNAL(KeyPress(QChar&)), SLOT(StringGridASCKeyPress(QChar&))},
        {form->StringGridASC, SIGNAL(TopLeftChanged()), SLOT(StringGridASCTopLeftChanged())},
    };
    for (const Binding& b : bindings) {
        // The SLOT macro puts a one-digit code before the signature; adding 1 skips it, so the
        // trace shows just the handler's name and parameters.
        SCOPED_TRACE(std::string(b.slot + 1));
        EXPECT_TRUE(QObject::disconnect(b.sender, b.signal, form.get(), b.slot));
    }
}

// A handler named in the form but missing from the window shows only as a
// warning of QObject::connect while the form is built.
TEST(FormBindingTest, BuildingTheFormRaisesNoBindingWarning) {
    // Empties the collected warnings first, so that those of earlier tests are not blamed on this
    // form.
    ClearQtWarnings();
    // Declared before the form so that it is destroyed after it: the form works on the machine
    // that this object holds.
    EmulatedUnitFixture emulated;
    ui::TForm1 form(emulated.machine());
    form.show();
    for (const QString& warning : QtWarnings()) {
        // Other warnings, for example about fonts or the platform, are let through; only texts
        // that point to a signal or slot connection fail.
        EXPECT_FALSE(warning.contains("QObject::") || warning.contains("slot") ||
                     warning.contains("signal"))
            << warning.toStdString();
    }
}

} // namespace
} // namespace zembrit::test
