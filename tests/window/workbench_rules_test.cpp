// The memory workbench's rules that both windows share: the shown bytes and
// when they are taken, the story and tooltip of a byte, Go to and Find with
// their notices, Save by extension, and the texts and keys of the menu.
#include "blockfile/block_file.h"
#include "blockfile/hex_dump.h"
#include "memblock/grid_layout.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "window/byte_marks.h"
#include "window/shown_block.h"
#include "window/text_grid.h"
#include "window/workbench_moves.h"
#include "window/workbench_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;

// Latin-1 with a hole, as a window's set: bytes are the characters of the
// same code; U+20AC ("€") stands for 0x80, and 0x80 itself has no byte.
const wb::CharacterSet kCharacters{
    [](std::uint8_t byte) { return byte == 0x80 ? char16_t{0x20AC} : char16_t{byte}; },
    [](char16_t ch) -> std::optional<std::uint8_t> {
        if (ch == 0x20AC) {
            return 0x80;
        }
        if (ch > 0xFF || ch == 0x80) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(ch);
    }};

// A window's block after a Read of `bytes` at `address`, rendered.
struct ReadBlock {
    ReadBlock(std::uint16_t address, const std::vector<std::uint8_t>& bytes)
        : block(MakeBlock(address, static_cast<std::uint16_t>(bytes.size()))) {
        std::copy(bytes.begin(), bytes.end(), block->Data.begin());
        block->ShowInGrids(grids.hex, grids.chars);
    }
    // The character grid's column and row that show the byte at `index`.
    std::pair<std::int32_t, std::int32_t> CellOf(std::int32_t index) const {
        const std::optional<GridCell> cell = TGridLayout(*block).CellOf(GridKind::Chars, index);
        EXPECT_TRUE(cell) << "index " << index;
        return cell ? std::pair{cell->col, cell->row} : std::pair{-1, -1};
    }
    std::unique_ptr<TMemBlock> block;
    WindowGrids grids;
};

std::vector<std::uint8_t> Counting(std::size_t count, std::uint8_t first = 0) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// --- the shown bytes ---------------------------------------------------------------

TEST(ShownBlockTest, OnlyARefillingReadIsTakenAndAFailedOneChangesNothing) {
    ReadBlock read(0x0100, Counting(16, 0x40));
    wb::TShownBlock shown;
    EXPECT_FALSE(shown.AfterRead(false, *read.block));
    EXPECT_FALSE(shown.HasRead());
    EXPECT_TRUE(shown.Bytes().empty());

    ASSERT_TRUE(shown.AfterRead(true, *read.block));
    EXPECT_TRUE(shown.HasRead());
    EXPECT_EQ(shown.Address(), 0x0100);
    EXPECT_EQ(std::vector<std::uint8_t>(shown.Bytes().begin(), shown.Bytes().end()),
              Counting(16, 0x40));

    // A failed read writes part of the window's block and moves nothing.
    read.block->Data[3] = 0xEE;
    read.block->Address = 0x0200;
    EXPECT_FALSE(shown.AfterRead(false, *read.block));
    EXPECT_EQ(shown.Address(), 0x0100);
    EXPECT_EQ(shown.Bytes()[3], 0x43);
    EXPECT_EQ(shown.Story(3), ByteHistory{});
    EXPECT_EQ(shown.HexDump(), blockfile::HexDumpText(0x0100, Counting(16, 0x40)));
}

TEST(ShownBlockTest, AnEditUpdatesTheShownByteAndTellsWhatItWas) {
    ReadBlock read(0x0100, Counting(16));
    wb::TShownBlock shown;
    shown.AfterRead(true, *read.block);
    read.block->Data[5] = 0x99;
    shown.ByteEdited(5, *read.block);
    EXPECT_EQ(shown.Bytes()[5], 0x99);
    EXPECT_EQ(shown.Story(5), (ByteHistory{ByteStory::EditedLocally, 0x05}));
    // Edits outside the shown bytes are ignored.
    shown.ByteEdited(-1, *read.block);
    shown.ByteEdited(16, *read.block);
    EXPECT_EQ(shown.Bytes().size(), 16U);
    EXPECT_EQ(shown.Story(16), ByteHistory{});
}

TEST(ShownBlockTest, ASecondReadTellsWhichBytesItChanged) {
    ReadBlock first(0x0100, Counting(16));
    wb::TShownBlock shown;
    shown.AfterRead(true, *first.block);
    std::vector<std::uint8_t> again = Counting(16);
    again[7] = 0xAB;
    ReadBlock second(0x0100, again);
    shown.AfterRead(true, *second.block);
    EXPECT_EQ(shown.Story(7), (ByteHistory{ByteStory::ChangedByRead, 0x07}));
    EXPECT_EQ(shown.Story(6), ByteHistory{});
}

TEST(ShownBlockTest, TheCellsIndexCountsOnlyShownBytes) {
    ReadBlock read(0x0101, Counting(4));
    wb::TShownBlock shown;
    shown.AfterRead(true, *read.block);
    // Row 1 of a block at an odd address: data column 0 shows no byte.
    EXPECT_EQ(shown.IndexOfCell(*read.block, GridKind::Chars, 0, 1), -1);
    const auto [col, row] = read.CellOf(2);
    EXPECT_EQ(shown.IndexOfCell(*read.block, GridKind::Chars, col, row), 2);
    EXPECT_EQ(shown.IndexOfCell(*read.block, GridKind::Chars, 15, 1), -1);
}

TEST(ShownBlockTest, TheTooltipSaysWhatTheByteIsAndWas) {
    std::vector<std::uint8_t> bytes = Counting(16);
    bytes[2] = 'A';
    bytes[3] = 0x80;
    ReadBlock first(0x0100, bytes);
    wb::TShownBlock shown;
    shown.AfterRead(true, *first.block);
    bytes[4] = 0x7E;
    ReadBlock second(0x0100, bytes);
    shown.AfterRead(true, *second.block);
    second.block->Data[5] = 0x00;
    shown.ByteEdited(5, *second.block);

    const struct {
        std::int32_t index;
        const char16_t* text;
    } cases[] = {
        {2, u"Address 000102\nByte 41 hex, 65 decimal, 01000001 binary\nCharacter: A"},
        {3, u"Address 000103\nByte 80 hex, 128 decimal, 10000000 binary\nCharacter: \u20AC"},
        {4, u"Address 000104\nByte 7E hex, 126 decimal, 01111110 binary\nCharacter: ~\n"
            u"was 04 at the previous read"},
        {5, u"Address 000105\nByte 00 hex, 0 decimal, 00000000 binary\n"
            u"Character: control code\nedited, was 05 at the read"},
        {1, u"Address 000101\nByte 01 hex, 1 decimal, 00000001 binary\nCharacter: control code"},
    };
    for (const auto& c : cases) {
        const auto [col, row] = second.CellOf(c.index);
        EXPECT_EQ(shown.ToolTip(*second.block, GridKind::Chars, col, row, kCharacters), c.text)
            << "index " << c.index;
    }
    // Past the block's end: the placeholder's text.
    EXPECT_EQ(shown.ToolTip(*second.block, GridKind::Chars, 0, 2, kCharacters), wb::kNoByteToolTip);
}

// --- Save ------------------------------------------------------------------------

TEST(ShownBlockTest, SaveWritesTheShownBytesInTheFormatOfTheExtension) {
    ReadBlock read(0x0100, Counting(16, 0x30));
    wb::TShownBlock shown;
    shown.AfterRead(true, *read.block);
    read.block->Data[0] = 0xFF;
    shown.ByteEdited(0, *read.block);
    std::vector<std::uint8_t> expected = Counting(16, 0x30);
    expected[0] = 0xFF;

    const TempFolder dir;
    const struct {
        const char* name;
        blockfile::BlockFormat format;
    } cases[] = {
        {"a.bin", blockfile::BlockFormat::Binary},    {"a.hex", blockfile::BlockFormat::IntelHex},
        {"a.srec", blockfile::BlockFormat::SRecords}, {"a.s19", blockfile::BlockFormat::SRecords},
        {"a.txt", blockfile::BlockFormat::HexDump},   {"a.other", blockfile::BlockFormat::Binary}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / c.name;
        shown.SaveAs(file);
        EXPECT_EQ(ReadFile(file), blockfile::EncodeBlock(c.format, 0x0100, expected));
    }
}

// --- Go to -----------------------------------------------------------------------

TEST(WorkbenchMovesTest, GoToFindsTheCellOfAnAddressOrSaysWhyNot) {
    ReadBlock read(0xFFF1, Counting(32));
    const struct {
        std::int32_t number;
        std::optional<std::int32_t> index;
        const char16_t* notice;
    } cases[] = {
        {0xFFF2, 1, u""},
        {0x0000, 15, u""},
        {0x10000 + 0x0005, 20, u""}, // the low 16 bits
        {-1, 14, u""},               // $FFFF
        {0xFFF1, std::nullopt, u"No cell shows address $FFF1."},
        {0x0011, std::nullopt, u"Address $0011 is outside the block."},
        {0xFFF0, std::nullopt, u"Address $FFF0 is outside the block."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const wb::Move move = wb::GoToAddress(*read.block, c.number);
        EXPECT_EQ(move.cell, c.index ? TGridLayout(*read.block).CellOf(GridKind::Hex, *c.index)
                                     : std::nullopt);
        EXPECT_EQ(move.notice, c.notice);
        if (c.index) {
            EXPECT_TRUE(move.cell);
        }
    }
}

// --- Find ------------------------------------------------------------------------

TEST(WorkbenchMovesTest, FindSearchesTheShownBytesFromTheStartAndWrapsOnce) {
    std::vector<std::uint8_t> bytes = Counting(32);
    bytes[4] = 'A';
    bytes[5] = 'B';
    bytes[20] = 'A';
    bytes[21] = 'B';
    bytes[10] = 0x80;
    ReadBlock read(0x0200, bytes);
    wb::TShownBlock shown;
    shown.AfterRead(true, *read.block);
    // The window's block no longer holds what the grids show.
    read.block->Data[4] = 0;
    read.block->Data[20] = 0;

    const struct {
        wb::FindRequest request;
        std::int32_t from;
        std::optional<std::int32_t> index;
        const char16_t* notice;
    } cases[] = {
        {{u"AB", true}, 0, 4, u""},
        {{u"AB", true}, 5, 20, u""},
        {{u"AB", true}, 21, 4, u""}, // wraps
        {{u"41 42", false}, 0, 4, u""},
        {{u"4142", false}, 6, 20, u""},
        {{u"\u20AC", true}, 0, 10, u""},
        {{u"ab", true}, 0, std::nullopt, u"The block does not hold the text \"ab\"."},
        {{u"41 43", false}, 0, std::nullopt, u"The block does not hold the bytes \"41 43\"."},
        {{u"4G", false}, 0, std::nullopt, u"\"4G\" is no row of hex bytes such as 4A 4B."},
        {{u"\u00E9\u0100", true}, 0, std::nullopt, u"The character \u0100 has no byte."},
        {{u"", true}, 0, std::nullopt, u"The block does not hold the text \"\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.request.pattern) + " from " + std::to_string(c.from));
        const wb::Move move = wb::FindInShown(*read.block, shown, c.request, c.from, kCharacters);
        EXPECT_EQ(move.cell, c.index ? TGridLayout(*read.block).CellOf(GridKind::Hex, *c.index)
                                     : std::nullopt);
        EXPECT_EQ(move.notice, c.notice);
    }
}

TEST(WorkbenchMovesTest, FindSkipsTheByteThatNoCellShows) {
    // At an odd address the first byte has no cell: a match there is no
    // match, and the next one is found.
    std::vector<std::uint8_t> bytes = Counting(8);
    bytes[0] = 0xAA;
    bytes[6] = 0xAA;
    ReadBlock read(0x0301, bytes);
    wb::TShownBlock shown;
    shown.AfterRead(true, *read.block);
    const wb::Move move = wb::FindInShown(*read.block, shown, {u"AA", false}, 0, kCharacters);
    EXPECT_EQ(move.cell, TGridLayout(*read.block).CellOf(GridKind::Hex, 6));
}

TEST(WorkbenchMovesTest, FindStartsAtTheCursorsByteAndFindNextAfterIt) {
    EXPECT_EQ(wb::SearchStart(7, false), 7);
    EXPECT_EQ(wb::SearchStart(7, true), 8);
    EXPECT_EQ(wb::SearchStart(-1, false), 0);
    EXPECT_EQ(wb::SearchStart(-1, true), 0);
}

// --- colours ------------------------------------------------------------------------

TEST(ByteMarksTest, AMarkedBackgroundIsAThirdOfTheWayToTheAccent) {
    const struct {
        wb::Rgb base, accent, mixed;
    } cases[] = {
        {{255, 255, 255}, {0, 0, 0}, {166, 166, 166}}, // 255 * 0.65 = 165.75
        {{0, 0, 0}, {255, 255, 255}, {89, 89, 89}},    // 255 * 0.35 = 89.25
        {{255, 255, 255}, {0, 120, 215}, {166, 208, 241}},
        {{30, 30, 30}, {30, 30, 30}, {30, 30, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wb::MarkBackground(c.base, c.accent), c.mixed);
    }
}

// One look in both windows: the highlight for a byte the read changed, the
// link colour for an edited one, nothing for the others.
TEST(ByteMarksTest, EachStoryHasItsAccentAndAControlMarkIsHalfwayToTheBackground) {
    EXPECT_EQ(wb::MarkAccentOf(ByteStory::ChangedByRead), wb::MarkAccent::Highlight);
    EXPECT_EQ(wb::MarkAccentOf(ByteStory::EditedLocally), wb::MarkAccent::Link);
    EXPECT_EQ(wb::MarkAccentOf(ByteStory::Unchanged), std::nullopt);

    const struct {
        wb::Rgb text, background, mark;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, {127, 127, 127}},
        {{255, 255, 255}, {30, 30, 30}, {142, 142, 142}},
        {{10, 200, 31}, {20, 100, 0}, {15, 150, 15}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wb::ControlMarkColour(c.text, c.background), c.mark);
    }
    EXPECT_EQ(wb::kControlMark, u'\u00B7');
}

// --- texts and keys --------------------------------------------------------------

TEST(WorkbenchTextsTest, TheMenuListsEachActionOnceWithItsShortcut) {
    std::vector<std::u16string> shown;
    std::vector<wb::Action> actions;
    for (const auto& entry : wb::kGridMenu) {
        if (!entry) {
            shown.push_back(u"-");
            continue;
        }
        actions.push_back(entry->action);
        shown.push_back(std::u16string(entry->text) +
                        (entry->key ? u"\t" + wb::ShortcutText(*entry->key) : u""));
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Copy\tCtrl+C", u"Copy block as hex dump", u"-",
                                                  u"Save block as\u2026\tCtrl+S", u"-",
                                                  u"Go to address\u2026\tCtrl+G",
                                                  u"Find\u2026\tCtrl+F", u"Find next\tF3"}));
    EXPECT_FALSE(wb::NeedsARead(wb::Action::Copy));
    for (const wb::Action action : actions) {
        if (action != wb::Action::Copy) {
            EXPECT_TRUE(wb::NeedsARead(action));
        }
    }
}

} // namespace
} // namespace zembrit::test
