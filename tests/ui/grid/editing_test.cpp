// The in-place editor: edit mask, set edit text, key press, Tab and modal boxes.
#include "tests/support/case_table.h"
#include "tests/ui/grid/grid_fixture.h"
#include "ui/grid/errors.h"

#include <QMessageBox>
#include <QTimer>
#include <tuple>

namespace zembrit::ui::test {
namespace {

using zembrit::test::PrintTo;

using Edit = std::tuple<int, int, QString>; // column, row, text

// Records what the hex grid reports during an edit: mask requests, edit texts and typed characters
// each go into their own vector in the order they arrive, so a test can compare whole sequences.
// Every test starts with the cursor at column 3, row 2 and no editor open.
class Editing : public GridFixture {
protected:
    void SetUp() override {
        // The base step has to run first: it creates the hex grid the connections below attach to
        // and gives it the focus that Type and Press send their keys to.
        GridFixture::SetUp();
        QObject::connect(hex, &TStringGrid::GetEditMask, hex,
                         [this](int col, int row, QString& mask) {
                             masks.emplace_back(col, row);
                             mask = QStringLiteral(">AA");
                         });
        QObject::connect(
            hex, &TStringGrid::SetEditText, hex,
            [this](int col, int row, const QString& text) { edits.emplace_back(col, row, text); });
        QObject::connect(hex, &TStringGrid::KeyPress, hex, [this](QChar& key) {
            keys.push_back(key);
            // The key is recorded before the filter runs, so the list holds what the grid
            // delivered, while the filter's answer goes back to the grid through the reference.
            key = keyFilter(key);
        });
        hex->SetCol(3);
        hex->SetRow(2);
        // The two cursor moves above are themselves asked about; clearing them leaves only the
        // moves a test makes.
        asked.clear();
        original = hex->Cell(3, 2);
    }

    // Uses the display text, in which an unfilled mask position appears as a blank ("4 "). Without
    // an open editor it gives a marker, so a comparison fails readably.
    QString EditorText() {
        QLineEdit* editor = Editor(*hex);
        return editor != nullptr ? editor->displayText() : QStringLiteral("<no editor>");
    }

public:
    std::vector<Cell> masks;
    std::vector<Edit> edits;
    std::vector<QChar> keys;

public:
    // Decides what the grid gets back for a key. It is looked up at each key press, so a test can
    // swap it midway; returning QChar(0) discards the key.
    std::function<QChar(QChar)> keyFilter = [](QChar key) { return key; };
    // The cell's text before the test touches it: 2 * 16 + 3 = 35, so "23".
    QString original;
};

TEST_F(Editing, ATypedKeyOpensTheMaskedEditorAndReplacesTheText) {
    Type('4');
    EXPECT_EQ(EditorText(), QStringLiteral("4 "));
    EXPECT_EQ(masks, std::vector<Cell>{Cell(3, 2)});
    EXPECT_EQ(keys, std::vector<QChar>{QChar('4')}); // asked once, not again by the editor
    EXPECT_EQ(edits, std::vector<Edit>{Edit(3, 2, "4 ")});
    Type('2');
    EXPECT_EQ(EditorText(), QStringLiteral("42"));
    EXPECT_EQ(keys, (std::vector<QChar>{QChar('4'), QChar('2')}));
    EXPECT_EQ(edits.back(), Edit(3, 2, "42"));
    // The second key continues the same edit, so no second mask is requested.
    EXPECT_EQ(masks.size(), 1u);
}

TEST_F(Editing, TheMaskUpperCasesAndChangesAreReportedOnce) {
    Type('a');
    EXPECT_EQ(EditorText(), QStringLiteral("A "));
    Type('-'); // rejected by the mask: the text does not change
    Type('b');
    EXPECT_EQ(EditorText(), QStringLiteral("AB"));
    // Three keys give two reports, because the refused '-' changed nothing.
    EXPECT_EQ(edits, (std::vector<Edit>{Edit(3, 2, "A "), Edit(3, 2, "AB")}));
}

// One way of leaving the edited cell, with the cell the cursor should reach. The move takes the
// running fixture, since the grid exists only after SetUp.
struct CloseCase {
    const char* name;
    std::function<void(Editing&)> move;
    Cell target;
};

// Editing already derives from the gtest Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EditorClosedByAMove : public Editing, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EditorClosedByAMove, ReportsAndKeepsTheTextAtTheEditedCell) {
    // Read before the move, to show later that the editor's text did not land in the cell the
    // cursor went to.
    const QString targetText = hex->Cell(GetParam().target.first, GetParam().target.second);
    Type('7');
    Type('f');
    GetParam().move(*this);
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), GetParam().target);
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), Edit(3, 2, "7F"));
    // Reports made while the cursor is moving must still name the cell being edited, not the new
    // one.
    for (const Edit& edit : edits) {
        EXPECT_EQ(Cell(std::get<0>(edit), std::get<1>(edit)), Cell(3, 2));
    }
    EXPECT_EQ(hex->Cell(3, 2), QStringLiteral("7F"));
    EXPECT_EQ(hex->Cell(GetParam().target.first, GetParam().target.second), targetText);
    // The move is asked about exactly once; closing the editor adds no question of its own.
    EXPECT_EQ(asked, std::vector<Cell>{GetParam().target});
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EditorClosedByAMove,
    ::testing::Values(
        CloseCase{"MouseClick", [](Editing& f) { f.Click(*f.hex, 4, 2); }, Cell(4, 2)},
        CloseCase{"ArrowDown", [](Editing&) { Editing::Press(Qt::Key_Down); }, Cell(3, 3)},
        CloseCase{"Tab", [](Editing&) { Editing::Press(Qt::Key_Tab); }, Cell(4, 2)},
        CloseCase{"SetCol", [](Editing& f) { f.hex->SetCol(4); }, Cell(4, 2)}),
    zembrit::test::CaseName{});

// A suite of its own, so it takes its own list of moves while reusing the parameter type.
class EditorKeptByARefusedMove : public EditorClosedByAMove {};

TEST_P(EditorKeptByARefusedMove, StaysOpenWithItsText) {
    Type('7');
    // Refusal starts only after the editor is open; the SelectCell handler consults this function
    // on each question.
    allow = [](int, int) { return false; };
    GetParam().move(*this);
    EXPECT_EQ(asked, std::vector<Cell>{GetParam().target});
    ASSERT_NE(Editor(*hex), nullptr);
    EXPECT_EQ(EditorText(), QStringLiteral("7 "));
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(3, 2));
    // Going from "7 " to "7F" shows that the editor kept both the focus and its typing position.
    Type('f');
    EXPECT_EQ(EditorText(), QStringLiteral("7F"));
    EXPECT_EQ(edits.back(), Edit(3, 2, "7F"));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, EditorKeptByARefusedMove,
    ::testing::Values(
        CloseCase{"MouseClick", [](Editing& f) { f.Click(*f.hex, 4, 2); }, Cell(4, 2)},
        CloseCase{"ArrowDown", [](Editing&) { Editing::Press(Qt::Key_Down); }, Cell(3, 3)},
        CloseCase{"Tab", [](Editing&) { Editing::Press(Qt::Key_Tab); }, Cell(4, 2)}),
    zembrit::test::CaseName{});

TEST_F(Editing, EnterCommitsAndEscapeRestoresTheCell) {
    Type('7');
    Type('f');
    Press(Qt::Key_Return);
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_EQ(hex->Cell(3, 2), QStringLiteral("7F"));
    EXPECT_EQ(edits.back(), Edit(3, 2, "7F"));

    // Starts a second edit on the committed "7F", which Escape must bring back.
    Type('1');
    Press(Qt::Key_Escape);
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_EQ(hex->Cell(3, 2), QStringLiteral("7F"));
    // The last report gives the text the cell keeps, so a listener that took
    // "1 " from the editor is set right again.
    EXPECT_EQ(edits.back(), Edit(3, 2, "7F"));
}

TEST_F(Editing, AnUntouchedEditorLeavesAPlaceholderCellAlone) {
    // The mask accepts letters and digits only, so the editor cannot hold "**"; writing its
    // content back on closing would destroy the cell's text.
    hex->SetCell(3, 2, "**");
    Press(Qt::Key_F2);
    ASSERT_NE(Editor(*hex), nullptr);
    EXPECT_TRUE(keys.empty()); // F2 types nothing
    Press(Qt::Key_Down);
    EXPECT_EQ(hex->Cell(3, 2), QStringLiteral("**"));
    EXPECT_EQ(edits.back(), Edit(3, 2, "**"));
}

TEST_F(Editing, DoubleClickEditsOnlyACellTheCursorReached) {
    DoubleClick(*hex, 6, 4);
    EXPECT_NE(Editor(*hex), nullptr);
    EXPECT_EQ(masks, std::vector<Cell>{Cell(6, 4)});
    Press(Qt::Key_Escape);

    allow = [](int, int) { return false; };
    // The helper clicks once before the double click. That click is refused, so the cursor is
    // still at (6, 4) when the double click arrives at (8, 5).
    DoubleClick(*hex, 8, 5);
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_EQ(masks.size(), 1u);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(6, 4));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    char ascii; // non-zero: typed as this character
    char16_t delivered;
};

class TypedKeys : public Editing, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Keys without a printable character have ascii 0 and are sent by key code.
    void Send() {
        if (GetParam().ascii != 0) {
            Type(GetParam().ascii);
        } else {
            Press(GetParam().key);
        }
    }
};

TEST_P(TypedKeys, AreDeliveredOnceAndCanBeDiscarded) {
    keyFilter = [](QChar) { return QChar(0); };
    Send();
    EXPECT_EQ(keys, std::vector<QChar>{QChar(GetParam().delivered)});
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_TRUE(masks.empty());
    EXPECT_EQ(hex->Cell(3, 2), original);
    EXPECT_EQ(Cell(hex->Col(), hex->Row()), Cell(3, 2));
}

TEST_P(TypedKeys, DiscardedKeysDoNotReachAnOpenEditor) {
    Type('4');
    // Forgets the '4' that opened the editor, so only the key under test is compared.
    keys.clear();
    keyFilter = [](QChar) { return QChar(0); };
    Send();
    EXPECT_EQ(keys, std::vector<QChar>{QChar(GetParam().delivered)});
    // Backspace, Return and Escape would otherwise change the text or close the editor.
    EXPECT_EQ(EditorText(), QStringLiteral("4 "));
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeys,
                         ::testing::Values(KeyCase{"Digit", Qt::Key_4, '4', u'4'},
                                           KeyCase{"Letter", Qt::Key_G, 'g', u'g'},
                                           KeyCase{"Blank", Qt::Key_Space, ' ', u' '},
                                           KeyCase{"Backspace", Qt::Key_Backspace, 0, 0x08},
                                           KeyCase{"Return", Qt::Key_Return, 0, 0x0D},
                                           KeyCase{"Enter", Qt::Key_Enter, 0, 0x0D},
                                           KeyCase{"Escape", Qt::Key_Escape, 0, 0x1B}),
                         zembrit::test::CaseName{});

TEST_F(Editing, NavigationKeysTypeNothing) {
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Home}) {
        Press(key);
    }
    EXPECT_TRUE(keys.empty());
}

TEST_F(Editing, AHandlerCanReplaceTheCharacter) {
    keyFilter = [](QChar key) { return key == QLatin1Char('x') ? QChar('B') : key; };
    Type('x');
    // The replacement applies to the key that opens the editor as well as to one typed into it.
    EXPECT_EQ(EditorText(), QStringLiteral("B "));
    Type('x');
    EXPECT_EQ(EditorText(), QStringLiteral("BB"));
}

TEST_F(Editing, AKeyTheHandlerActedOnGoesNoFurther) {
    // The character grid's handler stores the character itself and advances.
    QObject::connect(chars, &TStringGrid::KeyPress, chars, [this](QChar& key) {
        chars->SetCellText(chars->Col(), chars->Row(), QString(key));
        if (chars->Col() < chars->ColCount() - 1) {
            chars->SetCol(chars->Col() + 1);
        }
    });
    chars->setFocus(Qt::OtherFocusReason);
    // From column 14, 'x' is stored there and the cursor advances to 15; 'y' goes into 15, and 'z'
    // then overwrites it.
    chars->SetCol(14);
    Type('x');
    Type('y');
    Type('z'); // the last column: the cursor stays, the cell still shows the key
    EXPECT_EQ(chars->Cell(14, 1), QStringLiteral("x"));
    EXPECT_EQ(chars->Cell(15, 1), QStringLiteral("z"));
    EXPECT_EQ(chars->Col(), 15);
    EXPECT_EQ(Editor(*chars), nullptr);
}

TEST_F(Editing, TabInTheCharacterGridsEditorCommitsAndLeaves) {
    chars->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_F2);
    ASSERT_NE(Editor(*chars), nullptr);
    // The cell was filled with "10", so ending up with just "q" requires this one Backspace to
    // clear both characters.
    Press(Qt::Key_Backspace);
    Type('q');
    Press(Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(chars->Cell(0, 1), QStringLiteral("q"));
    EXPECT_EQ(Cell(chars->Col(), chars->Row()), Cell(0, 1));
}

TEST_F(Editing, AGridThatIsNotEditableOpensNoEditor) {
    hex->SetEditable(false);
    Type('4');
    Press(Qt::Key_F2);
    DoubleClick(*hex, 3, 2);
    // The key is still reported although no editor may open.
    EXPECT_EQ(keys, std::vector<QChar>{QChar('4')});
    EXPECT_EQ(Editor(*hex), nullptr);
    EXPECT_TRUE(masks.empty());
}

TEST_F(Editing, AModalBoxOpenedWhileHandlingAKeyLeavesTheEditorAlive) {
    keyFilter = [this](QChar key) {
        if (key == QLatin1Char('f')) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Zembrit"),
                            QStringLiteral("Error waiting for port response."), QMessageBox::Ok,
                            &window);
            // exec() blocks in its own event loop, and this timer fires inside that loop to close
            // the box; without it the test would hang.
            QTimer::singleShot(0, &box, [&box] { box.accept(); });
            box.exec();
        }
        return key;
    };
    Type('7');
    Type('f');
    // The box took the activation. The Editor helper searches from the focus widget, so the window
    // must be active again first.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* editor = Editor(*hex);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->displayText(), QStringLiteral("7F"));
    Press(Qt::Key_Down);
    EXPECT_EQ(hex->Cell(3, 2), QStringLiteral("7F"));
    EXPECT_EQ(edits.back(), Edit(3, 2, "7F"));
}

} // namespace
} // namespace zembrit::ui::test
