// The Win32 window against the Qt window's form file: every control of the
// form exists in the window with its kind, parent, position, size, caption or
// text, font and visibility, the window has the form's caption, place and
// size, and the tab order is the form's. The form file is read at build time
// by a reader of the test's own (read_form.py), apart from the generator
// that builds the Win32 form.
#include "tests/support/read_file.h"
#include "tests/win32/window/window_fixture.h"

#include "win32/grid/string_grid.h"

#include <commctrl.h>

#include <map>
#include <sstream>

namespace zembrit::test {
namespace {

// Splits a line at each '|' and keeps empty fields, so that a field's index always has the same
// meaning.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '|')) {
        fields.push_back(field);
    }
    // getline yields nothing after a final separator, so the empty last field is added by hand:
    // "a|b|" gives "a", "b" and "".
    if (!line.empty() && line.back() == '|') {
        fields.emplace_back();
    }
    return fields;
}

// The form as the build-time reader wrote it. Index 0 of each record is its kind ("window" or
// "control"), so the data starts at index 1.
struct Expected {
    // 1 caption, 2 left and 3 top of the frame on the screen, 4 width and 5 height of the client
    // area.
    std::vector<std::string> window;
    // 1 name, 2 Qt class, 3 parent ("-" for the window itself), 4 left, 5 top, 6 width, 7 height,
    // 8 text or page title, 9 font face, 10 font height, 11 "1" if visible. The order of the
    // records matters, as PageIndex counts along it.
    std::vector<std::vector<std::string>> controls;
    std::vector<std::string> tabs;
};

Expected ReadExpected() {
    const std::vector<std::string> lines = ReadLines(HostPath(ZEMBRIT_EXPECTED_FORM));
    // ASSERT cannot be used in a function that returns a value. After a failed read the empty
    // result goes on to the tests, where the asserted record sizes stop them.
    EXPECT_FALSE(lines.empty()) << "cannot read " << ZEMBRIT_EXPECTED_FORM;
    Expected expected;
    for (const std::string& line : lines) {
        const auto fields = Fields(line);
        if (fields[0] == "window") {
            expected.window = fields;
        } else if (fields[0] == "control") {
            expected.controls.push_back(fields);
        } else if (fields[0] == "tabs") {
            // The tab order is one field, with its names separated by commas.
            std::stringstream names(fields[1]);
            std::string name;
            while (std::getline(names, name, ',')) {
                expected.tabs.push_back(name);
            }
        }
    }
    return expected;
}

std::string ClassOf(HWND control) {
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    return name;
}

// A control's rectangle in its parent's client coordinates, the ones the form file uses.
// GetWindowRect answers in screen coordinates, which a null source window stands for in
// MapWindowPoints; the RECT is mapped as two points, its top left and bottom right corners.
RECT RectInParent(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class FormTest : public Win32WindowTest {
protected:
    Expected expected = ReadExpected();
    // A page's tab index is its place among the QWidget records whose parent is PageControl1: the
    // third such record has index 2. Any other name gives -1.
    int PageIndex(const std::string& name) const {
        int index = 0;
        for (const auto& control : expected.controls) {
            if (control[2] == "QWidget" && control[3] == "PageControl1") {
                if (control[1] == name) {
                    return index;
                }
                ++index;
            }
        }
        return -1;
    }
};

TEST_F(FormTest, TheWindowHasTheFormsCaptionPlaceAndSize) {
    // The record's kind and its five values; the assertion guards the indexing below.
    ASSERT_EQ(expected.window.size(), 6u);
    EXPECT_EQ(Text(form->Handle()), expected.window[1]);
    RECT frame;
    GetWindowRect(form->Handle(), &frame);
    EXPECT_EQ(frame.left, std::stoi(expected.window[2]));
    EXPECT_EQ(frame.top, std::stoi(expected.window[3]));
    RECT client;
    GetClientRect(form->Handle(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. The
    // place is that of the frame, but the size is that of the client area.
    EXPECT_EQ(client.right, std::stoi(expected.window[4]));
    EXPECT_EQ(client.bottom, std::stoi(expected.window[5]));
    char status[16] = {};
    SendMessageA(form->StatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status));
    EXPECT_STREQ(status, "V1.0");
    EXPECT_EQ(SendMessageA(form->StatusBar, SB_GETPARTS, 0, 0), 1);
}

TEST_F(FormTest, EveryControlOfTheFormIsMadeAsTheFormSays) {
    // Without a fixed count, a form file that was cut short would pass, since the loop would check
    // just the controls it found.
    ASSERT_EQ(expected.controls.size(), 31u);
    const std::map<std::string, std::string> win32Class = {{"QTabWidget", "SysTabControl32"},
                                                           {"QWidget", "ZembritContainer"},
                                                           {"QFrame", "ZembritContainer"},
                                                           {"QLabel", "Static"},
                                                           {"QLineEdit", "Edit"},
                                                           {"QPushButton", "Button"},
                                                           {"QPlainTextEdit", "Edit"},
                                                           {"QStatusBar", "msctls_statusbar32"}};
    for (const auto& c : expected.controls) {
        const std::string& name = c[1];
        const std::string& qtClass = c[2];
        SCOPED_TRACE(name);
        HWND control = form->Control(name);
        // The rest of the loop needs a real window, so a missing control ends the test here.
        ASSERT_NE(control, nullptr);
        HWND parent = c[3] == "-" ? form->Handle() : form->Control(c[3]);
        EXPECT_EQ(GetParent(control), parent);
        const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);

        // Kind.
        if (qtClass == "zembrit::ui::TStringGrid") {
            // FromHandle finds the grid object behind the window, which tells more than a class
            // name would.
            EXPECT_NE(win32::TStringGrid::FromHandle(control), nullptr);
        } else {
            // Window class names are matched without regard to case, so the spelling must not
            // decide. at() throws for a Qt class that has no entry in the map, so a new kind of
            // control cannot slip through.
            EXPECT_STRCASEEQ(ClassOf(control).c_str(), win32Class.at(qtClass).c_str());
        }
        // Both Qt classes become an "Edit" window, so the style has to tell them apart.
        if (qtClass == "QPlainTextEdit") {
            EXPECT_TRUE(style & ES_MULTILINE);
            EXPECT_TRUE(style & WS_VSCROLL);
        } else if (qtClass == "QLineEdit") {
            EXPECT_FALSE(style & ES_MULTILINE);
        }

        // Place, size, text and visibility.
        const RECT rect = RectInParent(control);
        const int page = qtClass == "QWidget" ? PageIndex(name) : -1;
        // A page takes its place from the tab control and not from the form file: TCM_ADJUSTRECT
        // with FALSE turns the control's whole area into the part left for a page beside the tabs.
        if (page >= 0) {
            RECT area;
            GetClientRect(parent, &area);
            SendMessageA(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
            EXPECT_EQ(rect.left, area.left);
            EXPECT_EQ(rect.top, area.top);
            EXPECT_EQ(rect.right, area.right);
            EXPECT_EQ(rect.bottom, area.bottom);
            // The title belongs to the tab's item and not to the page window, so it is asked of
            // the tab control, which needs the buffer and its size set beforehand.
            char title[64] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = title;
            item.cchTextMax = sizeof title;
            SendMessageA(parent, TCM_GETITEMA, static_cast<WPARAM>(page),
                         reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(std::string(title), c[8]);
            // The Print page is in front at start.
            EXPECT_EQ((style & WS_VISIBLE) != 0, page == 0);
        } else {
            EXPECT_EQ(rect.left, std::stoi(c[4]));
            EXPECT_EQ(rect.top, std::stoi(c[5]));
            // A label grows to show its whole caption, never shrinks.
            if (qtClass == "QLabel") {
                EXPECT_GE(rect.right - rect.left, std::stoi(c[6]));
                HDC dc = GetDC(control);
                // A DC starts with the system font, so the label's own font must be selected
                // before the caption is measured.
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
                SIZE extent{};
                GetTextExtentPoint32A(dc, c[8].c_str(), static_cast<int>(c[8].size()), &extent);
                ReleaseDC(control, dc);
                EXPECT_GE(rect.right - rect.left, extent.cx);
            } else {
                EXPECT_EQ(rect.right - rect.left, std::stoi(c[6]));
            }
            EXPECT_EQ(rect.bottom - rect.top, std::stoi(c[7]));
            // (The status bar's panel text is checked above.)
            if (qtClass != "zembrit::ui::TStringGrid" && qtClass != "QTabWidget" &&
                qtClass != "QStatusBar") {
                EXPECT_EQ(Text(control), c[8]);
            }
            // The style bit is compared and not IsWindowVisible, which is also false for a control
            // whose page is hidden.
            EXPECT_EQ((style & WS_VISIBLE) != 0, c[11] == "1");
        }

        // Font.
        const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (qtClass != "QWidget" && qtClass != "QFrame") {
            // WM_GETFONT answers null for a control that was never given a font and draws with the
            // system font.
            ASSERT_NE(font, nullptr);
            LOGFONTA log{};
            GetObjectA(font, sizeof log, &log);
            EXPECT_STREQ(log.lfFaceName, c[9].c_str());
            // A negative lfHeight asks for a character height in pixels, without the internal
            // leading: a form value of 13 is expected as -13.
            EXPECT_EQ(log.lfHeight, -std::stoi(c[10]));
        }
    }
}

// After a read of more rows than show, the hex grid scrolls and the
// character grid, which the form gives no scroll bars, shows none.
TEST_F(FormTest, OnlyTheHexGridHasScrollBars) {
    form->ButtonReadReadClick();
    ASSERT_EQ(errors, std::vector<std::string>{});
    EXPECT_TRUE(GetWindowLongPtrA(form->StringGridHex->Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(GetWindowLongPtrA(form->StringGridASC->Handle(), GWL_STYLE) &
                 (WS_VSCROLL | WS_HSCROLL));
}

// Tab moves the focus through each page's controls in the form's tab order,
// from the page control and back to it; the hex grid keeps Tab for its
// cursor, and Shift+Tab goes the other way.
TEST_F(FormTest, TabFollowsTheFormsTabOrderOnEveryPage) {
    form->ButtonReadReadClick(); // shows the grids
    ASSERT_EQ(errors, std::vector<std::string>{});
    // Maps windows back to form names, so that a failure shows which control had the focus; a
    // window that is not in the form shows as "?".
    std::map<HWND, std::string> names;
    for (const auto& c : expected.controls) {
        names[form->Control(c[1])] = c[1];
    }
    auto nameOfFocus = [&] {
        const auto found = names.find(GetFocus());
        return found == names.end() ? std::string("?") : found->second;
    };
    const char* pages[] = {"TabSheetPrint", "TabSheetRead", "TabSheetEdit", "TabSheetText",
                           "TabSheetNT"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(pages[page]);
        ShowPage(page);
        std::vector<std::string> want;
        for (const std::string& name : expected.tabs) {
            // IsChild accepts a descendant at any depth, so controls inside a frame on the page
            // count too. Walking expected.tabs keeps the form's order.
            if (IsChild(form->Control(pages[page]), form->Control(name))) {
                want.push_back(name);
            }
        }
        // Starting on the page control makes the first Tab enter the page.
        SetFocus(form->PageControl1);
        // The Edit page cannot be walked like the others, because the hex grid never lets a plain
        // Tab out.
        if (std::string(pages[page]) == "TabSheetEdit") {
            ASSERT_EQ(want, (std::vector<std::string>{"StringGridHex", "StringGridASC"}));
            Key(VK_TAB);
            EXPECT_EQ(nameOfFocus(), "StringGridHex");
            const int col = form->StringGridHex->Col();
            Key(VK_TAB);
            EXPECT_EQ(nameOfFocus(), "StringGridHex");
            EXPECT_EQ(form->StringGridHex->Col(), col + 1);
            // Back to the page control, from where Shift+Tab goes backwards and reaches the page's
            // last control first.
            SetFocus(form->PageControl1);
            // SetKeyboardState replaces the whole table, so the current one is read and only Shift
            // is changed; 0x80 is the bit for a key held down. Shift is let go again below, or the
            // Tabs on the next pages would run backwards.
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            keys[VK_SHIFT] = 0x80;
            SetKeyboardState(keys);
            Key(VK_TAB);
            keys[VK_SHIFT] = 0;
            SetKeyboardState(keys);
            EXPECT_EQ(nameOfFocus(), "StringGridASC");
            continue;
        }
        std::vector<std::string> visited;
        // One press more than there are controls, to see the focus come back: three controls take
        // four presses.
        for (std::size_t i = 0; i <= want.size(); ++i) {
            Key(VK_TAB);
            visited.push_back(nameOfFocus());
        }
        // Added only after the loop, whose bound is want.size(); added earlier, it would cause
        // another press.
        want.push_back("PageControl1");
        EXPECT_EQ(visited, want);
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab change pages, wrapping at either end, from
// whichever control has the focus (the hex grid too), as in the Qt window.
TEST_F(FormTest, CtrlTabAndCtrlShiftTabChangePages) {
    form->ButtonReadReadClick(); // shows the grids
    ASSERT_EQ(errors, std::vector<std::string>{});
    // Presses Tab with Ctrl held, and Shift too if asked, then lets both go so that they do not
    // affect the keys and focus changes that follow.
    auto press = [this](bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        Key(VK_TAB);
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    // The tab control's selection alone does not prove that the page window was shown, so the test
    // also checks IsWindowVisible.
    auto page = [this] {
        return static_cast<int>(SendMessageA(form->PageControl1, TCM_GETCURSEL, 0, 0));
    };
    ShowPage(0);
    SetFocus(form->EditPrintX);
    // Five presses from page 0 pass each page once, and the last one wraps from 4 to 0.
    const std::vector<int> forward{1, 2, 3, 4, 0};
    std::vector<int> seen;
    for (std::size_t i = 0; i < forward.size(); ++i) {
        press(false);
        seen.push_back(page());
    }
    EXPECT_EQ(seen, forward);
    EXPECT_TRUE(IsWindowVisible(form->TabSheetPrint));

    ShowPage(2);
    // The hex grid uses a plain Tab for its cursor, so it is the control most likely to swallow
    // this one; the column is compared to show that it did not.
    SetFocus(form->StringGridHex->Handle());
    const int col = form->StringGridHex->Col();
    press(true);
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(IsWindowVisible(form->TabSheetRead));
    EXPECT_EQ(form->StringGridHex->Col(), col) << "the grid's Tab moved nothing";
    // From page 1 the first press reaches page 0 and the second wraps to page 4.
    press(true);
    press(true);
    EXPECT_EQ(page(), 4) << "Ctrl+Shift+Tab wraps to the last page";
}

} // namespace
} // namespace zembrit::test
