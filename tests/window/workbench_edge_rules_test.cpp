// The workbench at its edges: what its flows raise when a step fails and
// what the error box then says (a Save into a folder that is not there, a Go
// to of a text that is no number), each failure leaving the shown bytes, the
// cursors and any file as they were; a cancelled Save and one over a file
// that is there; and Go to at both ends of a block at an even and at an odd
// address.
#include "app/number_rule.h"
#include "platform/files/output_file.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "window/error_text.h"
#include "window/workbench_flows.h"
#include "window/workbench_moves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;

struct AnsweringFront final : wb::TWorkbenchFront {
    std::optional<std::filesystem::path> saveFile;
    std::optional<std::string> goToText;
    std::vector<GridCell> moves;
    std::vector<std::u16string> notices;
    GridCell cursor{1, 1};

    std::optional<std::filesystem::path> AskSaveFile() override { return saveFile; }
    std::optional<std::string> AskGoToAddress() override { return goToText; }
    std::optional<wb::FindRequest> AskFind(const wb::FindRequest&) override { return std::nullopt; }
    void Inform(std::u16string_view notice) override { notices.emplace_back(notice); }
    void CopyText(std::u16string_view) override {}
    void MoveCursors(const GridCell& hexCell) override {
        moves.push_back(hexCell);
        cursor = hexCell;
    }
    GridCell HexCursor() const override { return cursor; }
    void ShownChanged(bool) override {}
};

// The error box's text for what `run` raises, as a window's handler shows
// it, and whether it was a fault of the program.
struct BoxText {
    std::string text;
    bool internal = false;
};
std::optional<BoxText> BoxTextOf(const std::function<void()>& run) {
    try {
        run();
    } catch (...) {
        const window::HandlerFailure failure = window::CurrentHandlerFailure();
        return BoxText{window::HandlerFailureText(), failure.internal};
    }
    return std::nullopt;
}

TEST(WorkbenchEdgeRulesTest, AFailedStepRaisesItsMessageForTheBoxAndChangesNothing) {
    const TempFolder folder;
    const std::filesystem::path missing = folder / "no-such-folder" / "block.hex";
    const struct {
        const char* name;
        wb::Action action;
        std::function<void(AnsweringFront&)> answer;
        std::function<bool(const std::string&)> isTheText;
    } cases[] = {
        {"Save into a folder that is not there", wb::Action::SaveBlockAs,
         [&](AnsweringFront& front) { front.saveFile = missing; },
         [&](const std::string& text) {
             return text.starts_with("Cannot write ") &&
                    text.find("block.hex") != std::string::npos && text.ends_with(".");
         }},
        {"Go to a text that is no number", wb::Action::GoToAddress,
         [](AnsweringFront& front) { front.goToText = "$12G"; },
         [](const std::string& text) { return text == "'$12G' is not a valid integer value."; }},
        {"Go to an empty text", wb::Action::GoToAddress,
         [](AnsweringFront& front) { front.goToText = ""; },
         [](const std::string& text) { return text == "'' is not a valid integer value."; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TMemBlock> block = MakeBlock(0x0100, 32);
        WindowGrids grids;
        AnsweringFront front;
        wb::TWorkbenchFlows flows{front, block};
        block->ShowInGrids(grids.hex, grids.chars);
        flows.GridsFilled();
        const std::string dumpBefore = flows.Shown().HexDump();
        c.answer(front);

        const std::optional<BoxText> box = BoxTextOf([&] { flows.Run(c.action); });

        ASSERT_TRUE(box) << "the failure is raised, for the window's error box";
        EXPECT_TRUE(c.isTheText(box->text)) << box->text;
        EXPECT_FALSE(box->internal) << "a failure the user can mend, not a fault of the program";
        EXPECT_EQ(flows.Shown().HexDump(), dumpBefore);
        EXPECT_TRUE(front.moves.empty());
        EXPECT_TRUE(front.notices.empty()) << "the box, not a notice, tells of it";
        EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

        // The next action works on.
        front.goToText = "$0102";
        flows.Run(wb::Action::GoToAddress);
        EXPECT_EQ(front.moves.size(), 1u);
        front.saveFile = folder / "after.bin";
        flows.Run(wb::Action::SaveBlockAs);
        EXPECT_EQ(ReadFile(folder / "after.bin").size(), 32u);
    }
}

// A Save cancelled in its dialog writes nothing and raises nothing; a Save
// over a file that is there replaces it whole.
TEST(WorkbenchEdgeRulesTest, ACancelledSaveWritesNothingAndASaveOverAFileReplacesIt) {
    const TempFolder folder;
    std::unique_ptr<TMemBlock> block = MakeBlock(0x0100, 16);
    WindowGrids grids;
    AnsweringFront front;
    wb::TWorkbenchFlows flows{front, block};
    block->ShowInGrids(grids.hex, grids.chars);
    flows.GridsFilled();

    const std::filesystem::path file = folder / "block.bin";
    {
        std::ofstream old(file, std::ios::binary);
        old << std::string(100, 'x');
    }
    front.saveFile.reset();
    EXPECT_FALSE(BoxTextOf([&] { flows.Run(wb::Action::SaveBlockAs); }));
    EXPECT_EQ(ReadFile(file), std::string(100, 'x'));

    front.saveFile = file;
    EXPECT_FALSE(BoxTextOf([&] { flows.Run(wb::Action::SaveBlockAs); }));
    const auto shown = flows.Shown().Bytes();
    EXPECT_EQ(ReadFile(file), std::string(shown.begin(), shown.end()));
}

// The first and the last byte of the block have a cell (but the first one of
// a block at an odd address, which no cell shows); the addresses just outside
// are outside.
TEST(WorkbenchEdgeRulesTest, GoToReachesBothEndsOfTheBlockAndNothingPast) {
    const struct {
        std::uint16_t address;
        std::uint16_t length;
        std::int32_t number;
        std::optional<std::int32_t> index;
        const char16_t* notice;
    } cases[] = {
        {0x0100, 64, 0x0100, 0, u""},
        {0x0100, 64, 0x013F, 63, u""},
        {0x0100, 64, 0x00FF, std::nullopt, u"Address $00FF is outside the block."},
        {0x0100, 64, 0x0140, std::nullopt, u"Address $0140 is outside the block."},
        {0x0101, 64, 0x0101, std::nullopt, u"No cell shows address $0101."},
        {0x0101, 64, 0x0102, 1, u""},
        {0x0101, 64, 0x0140, 63, u""},
        {0x0101, 64, 0x0141, std::nullopt, u"Address $0141 is outside the block."},
        {0x0101, 64, 0x0100, std::nullopt, u"Address $0100 is outside the block."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "block at " << c.address << ", go to " << c.number);
        const std::unique_ptr<TMemBlock> block = MakeBlock(c.address, c.length);
        WindowGrids grids;
        block->ShowInGrids(grids.hex, grids.chars);
        const wb::Move move = wb::GoToAddress(*block, c.number);
        EXPECT_EQ(move.cell,
                  c.index ? TGridLayout(*block).CellOf(GridKind::Hex, *c.index) : std::nullopt);
        if (c.index) {
            EXPECT_TRUE(move.cell);
        }
        EXPECT_EQ(move.notice, c.notice);
    }
}

} // namespace
} // namespace zembrit::test
