// The workbench's flows that both windows run, on a rendered block and a
// front that records what it was asked: nothing before a Read, Go to and
// Find moving the cursors or telling why not, Find next going on from the
// cursor with the last request, the hex dump on the clipboard, and Save
// writing the shown bytes.
#include "tests/memblock/block_helpers.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "window/workbench_flows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;

struct RecordingFront final : wb::TWorkbenchFront {
    std::optional<std::filesystem::path> saveFile;
    std::optional<std::string> goToText;
    std::optional<wb::FindRequest> findRequest;
    std::vector<wb::FindRequest> offered;
    std::vector<std::u16string> notices;
    std::vector<std::u16string> copied;
    std::vector<GridCell> moves;
    std::vector<bool> shownChanges;
    GridCell cursor{1, 1};

    std::optional<std::filesystem::path> AskSaveFile() override { return saveFile; }
    std::optional<std::string> AskGoToAddress() override { return goToText; }
    std::optional<wb::FindRequest> AskFind(const wb::FindRequest& last) override {
        offered.push_back(last);
        return findRequest;
    }
    void Inform(std::u16string_view notice) override { notices.emplace_back(notice); }
    void CopyText(std::u16string_view text) override { copied.emplace_back(text); }
    void MoveCursors(const GridCell& hexCell) override {
        moves.push_back(hexCell);
        cursor = hexCell;
    }
    GridCell HexCursor() const override { return cursor; }
    void ShownChanged(bool afterRead) override { shownChanges.push_back(afterRead); }
};

class WorkbenchFlowsTest : public ::testing::Test {
protected:
    WorkbenchFlowsTest() {
        for (std::size_t i = 0; i < 32; ++i) {
            block->Data[i] = static_cast<std::uint8_t>(i % 4 == 0 ? 0xAA : i);
        }
    }
    void Read() {
        block->ShowInGrids(grids.hex, grids.chars);
        flows.GridsFilled();
    }

    std::unique_ptr<TMemBlock> block = MakeBlock(0x0100, 32);
    WindowGrids grids;
    RecordingFront front;
    wb::TWorkbenchFlows flows{front, block};
};

TEST_F(WorkbenchFlowsTest, NothingOnTheWholeBlockWorksBeforeARead) {
    front.goToText = "$0102";
    front.findRequest = wb::FindRequest{u"AA", false};
    for (const wb::Action action :
         {wb::Action::CopyHexDump, wb::Action::SaveBlockAs, wb::Action::GoToAddress,
          wb::Action::Find, wb::Action::FindNext}) {
        EXPECT_FALSE(flows.Works(action));
        flows.Run(action);
    }
    EXPECT_TRUE(flows.Works(wb::Action::Copy));
    EXPECT_TRUE(front.moves.empty());
    EXPECT_TRUE(front.copied.empty());
    EXPECT_TRUE(front.offered.empty());

    Read();
    EXPECT_EQ(front.shownChanges, std::vector<bool>{true});
    EXPECT_TRUE(flows.Works(wb::Action::SaveBlockAs));
}

TEST_F(WorkbenchFlowsTest, GoToMovesTheCursorsOrTellsWhyNot) {
    Read();
    const struct {
        std::optional<std::string> text;
        std::optional<GridCell> move;
        std::u16string notice;
    } cases[] = {
        {"$0102", GridCell{4, 1}, u""},
        {"274", GridCell{4, 2}, u""}, // 0x0112, by the number rule
        {"$0200", std::nullopt, u"Address $0200 is outside the block."},
        {std::nullopt, std::nullopt, u""}, // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("cancelled"));
        front.moves.clear();
        front.notices.clear();
        front.goToText = c.text;
        flows.Run(wb::Action::GoToAddress);
        EXPECT_EQ(front.moves, c.move ? std::vector<GridCell>{*c.move} : std::vector<GridCell>{});
        EXPECT_EQ(front.notices, c.notice.empty() ? std::vector<std::u16string>{}
                                                  : std::vector<std::u16string>{c.notice});
    }
    front.goToText = "x";
    EXPECT_ANY_THROW(flows.Run(wb::Action::GoToAddress)) << "the number rule's error";
}

TEST_F(WorkbenchFlowsTest, FindNextGoesOnFromTheCursorWithTheLastRequest) {
    Read();
    front.cursor = GridCell{2, 1}; // view position 1: Data[0]
    // Find next with nothing found yet asks as Find does.
    front.findRequest = wb::FindRequest{u"AA", false};
    flows.Run(wb::Action::FindNext);
    ASSERT_EQ(front.offered.size(), 1u);
    EXPECT_EQ(flows.LastFind(), (wb::FindRequest{u"AA", false}));
    std::vector<std::int32_t> found;
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            flows.Run(wb::Action::FindNext);
        }
        found.push_back(TGridLayout(*block).IndexAt(GridKind::Hex, front.cursor).value_or(-1));
    }
    EXPECT_EQ(found, (std::vector<std::int32_t>{0, 4, 8, 12, 16, 20, 24, 28}));
    flows.Run(wb::Action::FindNext);
    EXPECT_EQ(TGridLayout(*block).IndexAt(GridKind::Hex, front.cursor), 0) << "wraps once";
    EXPECT_EQ(front.offered.size(), 1u) << "Find next asks nothing once a request is known";

    // Find offers the last request and starts at the cursor's byte.
    front.findRequest = wb::FindRequest{u"ZZ", true};
    flows.Run(wb::Action::Find);
    EXPECT_EQ(front.offered.back(), (wb::FindRequest{u"AA", false}));
    EXPECT_EQ(front.notices,
              std::vector<std::u16string>{u"The block does not hold the text \"ZZ\"."});
}

TEST_F(WorkbenchFlowsTest, CopyAndSaveGiveTheShownBytesWithTheirEdits) {
    Read();
    block->Data[5] = 0x41;
    flows.ByteStored(5);
    EXPECT_EQ(front.shownChanges, (std::vector<bool>{true, false}));

    flows.Run(wb::Action::CopyHexDump);
    const std::string dump = flows.Shown().HexDump();
    ASSERT_EQ(front.copied.size(), 1u);
    EXPECT_EQ(front.copied[0], std::u16string(dump.begin(), dump.end()));

    const TempFolder folder;
    front.saveFile = folder / "block.bin";
    flows.Run(wb::Action::SaveBlockAs);
    const std::string saved = ReadFile(folder / "block.bin");
    ASSERT_EQ(saved.size(), 32u);
    EXPECT_EQ(static_cast<std::uint8_t>(saved[5]), 0x41);
    front.saveFile.reset(); // cancelled: nothing written
    std::filesystem::remove(folder / "block.bin");
    flows.Run(wb::Action::SaveBlockAs);
    EXPECT_FALSE(std::filesystem::exists(folder / "block.bin"));
}

} // namespace
} // namespace zembrit::test
