// Save block as, as both windows' workbench runs it: a block that runs past
// the top of memory keeps its remote addresses in every format, with the
// user's edits; a file that cannot be written is the user's error and
// leaves nothing behind.
#include "blockfile/block_file.h"
#include "tests/memblock/block_helpers.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_folder.h"
#include "window/error_text.h"
#include "window/shown_block.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

namespace wb = window::workbench;

// The shown bytes after a successful Read of `bytes` at `address`.
struct ShownRead {
    ShownRead(std::uint16_t address, const std::vector<std::uint8_t>& bytes)
        : block(MakeBlock(address, static_cast<std::uint16_t>(bytes.size()))) {
        std::copy(bytes.begin(), bytes.end(), block->Data.begin());
        block->ShowInGrids(grids.hex, grids.chars);
        shown.AfterRead(true, *block);
    }
    std::unique_ptr<TMemBlock> block;
    WindowGrids grids;
    wb::TShownBlock shown;
};

TEST(WorkbenchSaveTest, ABlockPastTheTopOfMemoryIsSavedAtItsAddressesWithItsEdits) {
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    // At an even address, so that every byte has a cell.
    ShownRead read(0xFFF0, bytes);
    read.block->Data[3] = 0x7F;
    read.shown.ByteEdited(3, *read.block);
    bytes[3] = 0x7F;

    const TempFolder dir;
    const struct {
        const char* name;
        blockfile::BlockFormat format;
    } cases[] = {{"block.bin", blockfile::BlockFormat::Binary},
                 {"block.hex", blockfile::BlockFormat::IntelHex},
                 {"block.srec", blockfile::BlockFormat::SRecords},
                 {"block.s19", blockfile::BlockFormat::SRecords},
                 {"block.txt", blockfile::BlockFormat::HexDump}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        read.shown.SaveAs(dir / c.name);
        EXPECT_EQ(ReadFile(dir / c.name), blockfile::EncodeBlock(c.format, 0xFFF0, bytes));
    }
    // The raw file is the bytes themselves; the dump labels rows with the
    // remote address, past 0xFFFF unreduced, and Intel HEX moves to the next
    // 64 KiB segment.
    EXPECT_EQ(ReadFile(dir / "block.bin"), std::string(bytes.begin(), bytes.end()));
    EXPECT_NE(ReadFile(dir / "block.txt").find("010000  "), std::string::npos);
    EXPECT_NE(ReadFile(dir / "block.hex").find(":020000040001"), std::string::npos);
}

TEST(WorkbenchSaveTest, AFileThatCannotBeWrittenIsTheUsersErrorAndLeavesNothing) {
    ShownRead read(0x0100, std::vector<std::uint8_t>(16, 0x41));
    const TempFolder dir;
    std::optional<window::HandlerFailure> failure;
    try {
        read.shown.SaveAs(dir / "no such folder" / "block.bin");
    } catch (...) {
        failure = window::CurrentHandlerFailure();
    }
    ASSERT_TRUE(failure) << "nothing was thrown";
    EXPECT_FALSE(failure->internal) << failure->message;
    EXPECT_FALSE(failure->message.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace
} // namespace zembrit::test
