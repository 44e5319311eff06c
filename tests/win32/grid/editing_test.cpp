// The in-place editor of the Win32 string grid: how it opens, the edit mask,
// KeyPress with replacement and discard, and the SetEditText reports.
#include "tests/support/case_table.h"
#include "tests/win32/grid/grid_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace zembrit::win32::test {
namespace {

using zembrit::test::PrintTo;

using Report = std::tuple<int, int, std::string>;

// A hex-shaped grid whose cells hold "00"; every event is recorded.
class Win32GridEditing : public ::testing::Test {
protected:
    Win32GridEditing() {
        for (int row = 1; row < 10; ++row) {
            for (int col = 1; col < 17; ++col) {
                Grid().SetCell(col, row, "00");
            }
        }
        Grid().OnSetEditText = [this](int col, int row, const std::string& text) {
            reports.emplace_back(col, row, text);
        };
        Grid().OnKeyPress = [this](char& key) {
            keys += key;
            if (onKey) {
                onKey(key);
            }
        };
        Grid().OnGetEditMask = [this](int col, int row, std::string& m) {
            maskAsked.emplace_back(col, row);
            m = mask;
        };
        SetFocus(Grid().Handle());
    }
    TStringGrid& Grid() { return window->Grid(); }
    // Where typed keys go: the editor once it is open, else the grid.
    HWND Focused() { return Grid().Editing() ? Grid().EditorHandle() : Grid().Handle(); }
    void Type(const std::wstring& text) {
        for (const wchar_t ch : text) {
            TypeChar(Focused(), ch);
        }
    }
    std::string EditorText() {
        wchar_t text[64] = {};
        GetWindowTextW(Grid().EditorHandle(), text, 64);
        std::string bytes;
        for (const wchar_t* p = text; *p != 0; ++p) {
            bytes += static_cast<char>(*p);
        }
        return bytes;
    }

    std::unique_ptr<TGridWindow> window = HexShapedGrid(10);
    std::vector<Report> reports;
    std::string keys;
    std::function<void(char&)> onKey;
    std::vector<std::pair<int, int>> maskAsked;
    std::string mask = ">AA";
};

TEST_F(Win32GridEditing, ATypedKeyOpensTheEditorAndReplacesTheText) {
    Type(L"4");
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(GetFocus(), Grid().EditorHandle());
    EXPECT_EQ(maskAsked, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(EditorText(), "4 ") << "an unfilled position holds a blank";
    Type(L"a");
    EXPECT_EQ(EditorText(), "4A") << "upper-cased by the mask";
    TypeChar(Focused(), L'\r');
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(GetFocus(), Grid().Handle());
    EXPECT_EQ(Grid().Cell(1, 1), "4A");
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, "4 "}, {1, 1, "4A"}, {1, 1, "4A"}}))
        << "each change, then the close with what the cell keeps";
    EXPECT_EQ(keys, "4a\r");
}

TEST_F(Win32GridEditing, TheMaskTakesLettersAndDigitsOnlyAndAtMostTwo) {
    Type(L"-");
    ASSERT_TRUE(Grid().Editing()) << "the key opened the editor; the mask refused it";
    EXPECT_EQ(EditorText(), "00") << "a refused key leaves the selected text";
    Type(L"z9 7");
    EXPECT_EQ(EditorText(), "Z9");
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, "Z "}, {1, 1, "Z9"}}))
        << "no report for a key that changed nothing";
}

TEST_F(Win32GridEditing, BackspaceAndDeleteLeaveBlanks) {
    Type(L"4B");
    TypeChar(Focused(), L'\b');
    EXPECT_EQ(EditorText(), "4 ");
    SendMessageW(Focused(), EM_SETSEL, 0, 0);
    PressKey(Focused(), VK_DELETE);
    EXPECT_EQ(EditorText(), "  ");
    TypeChar(Focused(), L'\r');
    EXPECT_EQ(Grid().Cell(1, 1), "  ");
}

TEST_F(Win32GridEditing, EscapeKeepsTheCellsText) {
    Type(L"4B");
    TypeChar(Focused(), 0x1B);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "00");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Report{1, 1, "00"})) << "the last report: what the cell keeps";
}

// Enter and Escape as the keyboard gives them (a key press that the message
// loop translates into its character) end the edit of a typed byte: Enter
// keeps the typed text, Escape the cell's own; the last report carries it.
struct EndKeyCase {
    const char* name;
    UINT key;
    char typed;
    const char* kept;
};

class Win32GridEndKeys : public Win32GridEditing,
                         public ::testing::WithParamInterface<EndKeyCase> {};

TEST_P(Win32GridEndKeys, EndTheEditAndReportWhatTheCellKeeps) {
    Grid().SetCell(1, 1, "4D");
    Type(L"42");
    keys.clear();
    PressKeyThroughLoop(Focused(), GetParam().key);
    EXPECT_EQ(keys, std::string(1, GetParam().typed)) << "asked once, as its character";
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(GetFocus(), Grid().Handle());
    EXPECT_EQ(Grid().Cell(1, 1), GetParam().kept);
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, "4 "}, {1, 1, "42"}, {1, 1, GetParam().kept}}));
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32GridEndKeys,
                         ::testing::Values(EndKeyCase{"Enter", VK_RETURN, '\r', "42"},
                                           EndKeyCase{"Escape", VK_ESCAPE, '\x1B', "4D"}),
                         zembrit::test::CaseName{});

TEST_F(Win32GridEditing, ACursorMoveClosesTheEditorForTheEditedCell) {
    Grid().SetCol(3);
    Grid().SetRow(2);
    Type(L"7");
    PressKey(Focused(), VK_DOWN);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().Cell(3, 2), "7 ");
    EXPECT_EQ(Grid().Cell(3, 3), "00");
    EXPECT_EQ(reports.back(), (Report{3, 2, "7 "}));
}

TEST_F(Win32GridEditing, ARefusedMoveLeavesTheEditorOpen) {
    Grid().OnSelectCell = [](int, int, bool& canSelect) { canSelect = false; };
    Type(L"7");
    PressKey(Focused(), VK_DOWN);
    EXPECT_TRUE(Grid().Editing());
    EXPECT_EQ(EditorText(), "7 ");
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, "7 "}}));
}

TEST_F(Win32GridEditing, KeyPressReplacesAndDiscardsKeys) {
    onKey = [](char& key) {
        if (key == 'x') {
            key = 'B';
        } else if (key == 'q' || key == '\r') {
            key = '\0';
        }
    };
    Type(L"q");
    EXPECT_FALSE(Grid().Editing()) << "a discarded key opens no editor";
    TypeChar(Focused(), L'\r');
    EXPECT_FALSE(Grid().Editing()) << "nor does a discarded Enter";
    Type(L"x");
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(EditorText(), "B ");
    Type(L"q");
    EXPECT_EQ(EditorText(), "B ") << "discarded inside the editor too";
    EXPECT_EQ(keys, "q\rxq");
}

TEST_F(Win32GridEditing, AKeyTheHandlerDealtWithGoesNoFurther) {
    // As the character grid does: the handler stores the key and moves on.
    onKey = [this](char& key) {
        Grid().SetCell(Grid().Col(), Grid().Row(), std::string(1, key));
        Grid().SetCol(Grid().Col() + 1);
    };
    Type(L"Hi");
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "H");
    EXPECT_EQ(Grid().Cell(2, 1), "i");
    EXPECT_EQ(Grid().Col(), 3);
}

TEST_F(Win32GridEditing, ControlKeysAreAskedAsTheirCharacters) {
    onKey = [](char& key) { key = '\0'; };
    TypeChar(Focused(), L'\b');
    TypeChar(Focused(), L'\r');
    TypeChar(Focused(), 0x1B);
    TypeChar(Focused(), L'\t');
    TypeChar(Focused(), 0x03); // Ctrl+C
    EXPECT_EQ(keys, "\b\r\x1B");
}

TEST_F(Win32GridEditing, EnterF2AndADoubleClickOpenTheEditorOnTheText) {
    Grid().SetCell(1, 1, "5C");
    TypeChar(Focused(), L'\r');
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(EditorText(), "5C");
    TypeChar(Focused(), 0x1B);
    PressKey(Grid().Handle(), VK_F2);
    ASSERT_TRUE(Grid().Editing());
    TypeChar(Focused(), 0x1B);
    const POINT cell = CellCentre(Grid(), 2, 1);
    ClickAt(Grid().Handle(), cell.x, cell.y);
    EXPECT_FALSE(Grid().Editing()) << "one click moves the cursor";
    ClickAt(Grid().Handle(), cell.x, cell.y, true);
    ASSERT_TRUE(Grid().Editing());
    EXPECT_EQ(EditorText(), "00");
    EXPECT_TRUE(reports.size() >= 2);
    EXPECT_TRUE(std::all_of(reports.begin(), reports.end(),
                            [](const Report& r) { return std::get<2>(r) != ""; }));
}

TEST_F(Win32GridEditing, NoEditorWhenTheGridIsNotEditable) {
    Grid().SetEditable(false);
    Type(L"4");
    TypeChar(Focused(), L'\r');
    PressKey(Grid().Handle(), VK_F2);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(keys, "4\r") << "KeyPress is still asked";
}

TEST_F(Win32GridEditing, WithoutAMaskTheEditorTakesAnyText) {
    mask.clear();
    Type(L"ab c");
    EXPECT_EQ(EditorText(), "ab c");
    TypeChar(Focused(), L'\b');
    TypeChar(Focused(), L'\r');
    EXPECT_EQ(Grid().Cell(1, 1), "ab ");
}

// Text is Windows-1252 whatever the system's code page: "€" is 0x80 and "œ"
// is 0x9C, typed, stored and shown.
TEST_F(Win32GridEditing, TypedCharactersBecomeTheirWindows1252Bytes) {
    mask.clear();
    Type(L"\u20AC\u0153\u00E9");
    EXPECT_EQ(keys, "\x80\x9C\xE9");
    TypeChar(Focused(), L'\r');
    EXPECT_EQ(Grid().Cell(1, 1), "\x80\x9C\xE9");
    keys.clear();
    Type(L"\u0416"); // Cyrillic: no byte in the code page
    EXPECT_EQ(keys, "");
    EXPECT_FALSE(Grid().Editing());
    // The same bytes come back as their characters when an editor shows them.
    PressKey(Grid().Handle(), VK_F2);
    wchar_t shown[8] = {};
    GetWindowTextW(Grid().EditorHandle(), shown, 8);
    EXPECT_EQ(std::wstring(shown), L"\u20AC\u0153\u00E9");
}

TEST_F(Win32GridEditing, HidingTheGridCommitsTheEditor) {
    Type(L"E");
    Grid().Hide();
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "E ");
    EXPECT_EQ(reports.back(), (Report{1, 1, "E "}));
}

TEST_F(Win32GridEditing, ResizingCommitsTheEditor) {
    Grid().SetRow(3);
    Type(L"C");
    Grid().SetRowCount(20);
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 3), "C ");
    EXPECT_EQ(reports.back(), (Report{1, 3, "C "}));
}

TEST_F(Win32GridEditing, FocusElsewhereCommitsTheEditor) {
    TStringGrid other(window->Window(), 101, 0, 0, 50, 50);
    Type(L"E");
    SetFocus(other.Handle());
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "E ");
}

// A message box (here: another top-level window) takes the focus while the
// editor is open: the edit goes on when the user comes back.
TEST_F(Win32GridEditing, FocusLeavingTheWindowLeavesTheEditorOpen) {
    TGridWindow box;
    Type(L"E");
    SetFocus(box.Grid().Handle());
    EXPECT_TRUE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "00");
    SetFocus(Grid().EditorHandle());
    Type(L"F");
    TypeChar(Focused(), L'\r');
    EXPECT_EQ(Grid().Cell(1, 1), "EF");
}

// A KeyPress handler that ends the edit (an error box would take the focus;
// here the handler commits the editor) has dealt with the key: it opens no
// new editor and types nothing.
TEST_F(Win32GridEditing, AKeyWhoseHandlerClosedTheEditorGoesNoFurther) {
    Grid().SetCell(1, 1, "7 "); // so that the close leaves the cell's text as it was
    Type(L"7");
    onKey = [this](char&) { Grid().CommitEditor(); };
    Type(L"8");
    EXPECT_FALSE(Grid().Editing());
    EXPECT_EQ(Grid().Cell(1, 1), "7 ");
}

} // namespace
} // namespace zembrit::win32::test
