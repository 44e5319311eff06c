// The two grids scroll together, as both windows' top-left-changed handlers
// apply it (window/form_steps.h): a grid that scrolls takes the other to its
// top row, and the other's answer, a set to the row it already shows, ends
// the echo.
#include "tests/support/scripted_port.h"
#include "tests/window/linked_grids.h"
#include "window/form_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

// A grid with a cursor and a top row; a set of the top row that changes it
// runs OnTopLeftChanged, as a window's grid does.
class ScrollingGrid : public CursorTextGrid {
public:
    using CursorTextGrid::CursorTextGrid;

    std::function<void()> OnTopLeftChanged;

    int TopRow() const { return topRow_; }
    void SetTopRow(int row) {
        if (row == topRow_) {
            return;
        }
        topRow_ = row;
        if (OnTopLeftChanged) {
            OnTopLeftChanged();
        }
    }

private:
    int topRow_ = 1;
};

class NoControls final : public window::TFormControls {
public:
    std::string EditText(window::EditBox) const override { return "0"; }
    std::int32_t NumberIn(window::EditBox) const override { return 0; }
    void ShowBlockText(std::string_view) override {}
};

TEST(GridScrollRulesTest, EitherGridScrollingTakesTheOtherToItsTopRowOnce) {
    EmulatedUnitFixture emulated{Lend::Never};
    NoControls controls;
    ScrollingGrid hex{17, 40};
    ScrollingGrid chars{16, 40};
    std::unique_ptr<TMemBlock> memBlock;
    bool syncEnabled = false;
    window::TFormSteps<ScrollingGrid, ScrollingGrid> steps{
        emulated.machine(), controls, hex, chars, memBlock, syncEnabled};
    std::vector<std::string> heard;
    hex.OnTopLeftChanged = [&] {
        heard.push_back("hex " + std::to_string(hex.TopRow()));
        steps.StringGridHexTopLeftChanged();
    };
    chars.OnTopLeftChanged = [&] {
        heard.push_back("chars " + std::to_string(chars.TopRow()));
        steps.StringGridASCTopLeftChanged();
    };

    const struct {
        const char* name;
        ScrollingGrid& scrolled;
        int top;
        std::vector<std::string> heard;
    } cases[] = {
        {"the hex grid down", hex, 5, {"hex 5", "chars 5"}},
        {"the character grid down", chars, 9, {"chars 9", "hex 9"}},
        {"the hex grid up", hex, 2, {"hex 2", "chars 2"}},
        {"the character grid to the top", chars, 1, {"chars 1", "hex 1"}},
        {"to the row it shows", hex, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.scrolled.SetTopRow(c.top);
        EXPECT_EQ(hex.TopRow(), c.top);
        EXPECT_EQ(chars.TopRow(), c.top);
        EXPECT_EQ(heard, c.heard) << "each grid told once";
    }
}

} // namespace
} // namespace zembrit::test
