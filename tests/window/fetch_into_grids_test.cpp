// The Read page's fetch into the two grids, against the emulated remote unit:
// what the grids show and the text that comes back after a fetch, what a
// failed fetch leaves in the grids, and when the window's events hear of it.
#include "commands/fetch.h"
#include "remote/errors.h"
#include "tests/support/scripted_port.h"
#include "window/fetch_into_grids.h"
#include "window/grid_shape.h"
#include "window/text_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrit::window {
namespace {

using commands::Given;
using emulator::RemoteUnit;

// What the events heard, in order.
struct Heard final : public TFormEvents {
    std::vector<std::string> events;
    void GridsFilled() override { events.push_back("filled"); }
    void ByteStored(std::int32_t index) override { events.push_back(std::to_string(index)); }
};

class FetchIntoGridsTest : public ::testing::Test {
protected:
    FetchIntoGridsTest()
        : unit(*emulated.unit), block(commands::CreateViewBlock(emulated.machine())) {}

    test::EmulatedUnitFixture emulated;
    RemoteUnit& unit;
    std::unique_ptr<TMemBlock> block;
    TextGrid hex{HexGridColumns, 2};
    TextGrid chars{CharGridColumns, 2};
    Heard heard;
};

// The fetch, then both grids filled and shown; the text of the block's
// printable characters comes back for the text page.
TEST_F(FetchIntoGridsTest, FillsBothGridsAndGivesTheText) {
    const std::string text = FetchIntoGrids(
        *block, {Given<std::uint16_t>(RemoteUnit::HandlerTextAddress), Given<std::uint16_t>(32)},
        hex, chars, &heard);

    EXPECT_EQ(block->Address, RemoteUnit::HandlerTextAddress);
    EXPECT_EQ(block->Length, 32);
    EXPECT_TRUE(hex.Visible());
    EXPECT_TRUE(chars.Visible());
    EXPECT_EQ(hex.RowCount(), 32 / 16 + 2);
    TextGrid expectedHex(HexGridColumns, 2);
    TextGrid expectedChars(CharGridColumns, 2);
    block->ShowInGrids(expectedHex, expectedChars);
    EXPECT_EQ(hex, expectedHex);
    EXPECT_EQ(chars, expectedChars);
    EXPECT_EQ(text, block->GetText());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(heard.events, std::vector<std::string>{"filled"});
}

TEST_F(FetchIntoGridsTest, AFailedFetchLeavesTheGridsAsTheyWereAndTellsNothing) {
    FetchIntoGrids(*block, {Given<std::uint16_t>(0x0100), Given<std::uint16_t>(16)}, hex, chars);
    const TextGrid hexBefore = hex;
    const TextGrid charsBefore = chars;
    unit.SetSilentAfterAnswers(0);
    EXPECT_THROW(FetchIntoGrids(*block, {Given<std::uint16_t>(0x0200), Given<std::uint16_t>(64)},
                                hex, chars, &heard),
                 EPortTimeout);
    EXPECT_EQ(hex, hexBefore);
    EXPECT_EQ(chars, charsBefore);
    EXPECT_TRUE(heard.events.empty());
}

} // namespace
} // namespace zembrit::window
