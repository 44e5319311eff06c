// The Read, Hex Edit and Print pages' steps as both windows run them, on an
// emulated unit and in-memory grids: the numbers that go on the wire, a Read
// that fails leaving the grids and the text page as they were, what the
// unit's memory shows after a Read and a print, typing into a rendering whose
// last row holds bytes, and edits that leave the text page alone.
#include "tests/window/steps_on_unit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrit::test {
namespace {

using emulator::FrameKind;
using window::EditBox;

class MemoryPagesTest : public StepsOnUnit {
protected:
    MemoryPagesTest() {
        grids.hex.OnSelect = [this](int col, int row) {
            return steps.StringGridHexSelectCell(col, row);
        };
        grids.chars.OnSelect = [this](int col, int row) {
            return steps.StringGridASCSelectCell(col, row);
        };
        steps.FormCreate();
    }

    void Read(const std::string& address, const std::string& length) {
        controls.texts[EditBox::ReadAddress] = address;
        controls.texts[EditBox::ReadLength] = length;
        steps.ButtonReadReadClick();
    }
    // The error box's text for a Read that fails.
    std::string FailedRead(const std::string& address, const std::string& length) {
        SCOPED_TRACE("the Read of " + address + " / " + length);
        return FailureOf([&] { Read(address, length); });
    }
    // The texts of a row of the character grid, one cell after the other.
    std::string CharRow(int row, int cells) const {
        std::string text;
        for (int col = 0; col < cells; ++col) {
            text += grids.chars.Cell(col, row);
        }
        return text;
    }
};

TEST_F(MemoryPagesTest, AddressesAndLengthsGoAsTheirLow16Bits) {
    const struct {
        const char* address;
        const char* length;
        std::uint16_t wantAddress, wantLength;
        const char* firstLabel;
    } cases[] = {
        {"65536", "16", 0x0000, 16, "000000"},
        {"-1", "2", 0xFFFF, 2, "00FFFF"},
        {"$C000", "$20", 0xC000, 32, "00C000"},
        {" 256", "65552", 0x0100, 16, "000100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.length);
        unit.ClearReceivedFrames();
        Read(c.address, c.length);
        const auto params = FramesOf(FrameKind::ReadParams);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0][2] << 8 | params[0][3], c.wantAddress);
        EXPECT_EQ(params[0][6] << 8 | params[0][7], c.wantLength);
        EXPECT_EQ(grids.hex.Cell(0, 1), c.firstLabel);
        EXPECT_EQ(grids.hex.RowCount(), c.wantLength / 16 + 2);
    }
}

// A bad number, a length beyond the block or a silent unit: the grids and
// the text page keep what they showed; a bad number touches no port.
TEST_F(MemoryPagesTest, AFailedReadLeavesTheGridsAndTheTextPageAsTheyWere) {
    Read("$C000", "48");
    const TextGrid hex = grids.hex;
    const TextGrid chars = grids.chars;
    const struct {
        const char* address;
        const char* length;
        bool silent;
        const char* message; // none: any
        bool touchesPort;
    } cases[] = {
        {"zz", "16", false, "'zz' is not a valid integer value.", false},
        {"bad", "worse", false, "'bad' is not a valid integer value.", false},
        {"0", "16 ", false, "'16 ' is not a valid integer value.", false},
        {"0", "40000", false, nullptr, false},
        {"0", "16", true, "Error waiting for port response.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.length);
        const auto reads = unit.RegisterReads();
        const auto writes = unit.RegisterWrites();
        unit.SetSilentAfterAnswers(c.silent ? std::optional<std::uint64_t>(0) : std::nullopt);
        ::testing::internal::CaptureStderr();
        const std::string text = FailedRead(c.address, c.length);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "no fault of the program";
        if (c.message != nullptr) {
            EXPECT_EQ(text, c.message);
        }
        EXPECT_EQ(unit.RegisterReads() != reads || unit.RegisterWrites() != writes, c.touchesPort);
        EXPECT_EQ(static_cast<const TextGrid&>(grids.hex), hex);
        EXPECT_EQ(static_cast<const TextGrid&>(grids.chars), chars);
        EXPECT_EQ(controls.shown.size(), 1u);
    }
    unit.SetSilentAfterAnswers(std::nullopt);
    Read("0", "16");
    EXPECT_EQ(grids.hex.RowCount(), 3);
    EXPECT_EQ(controls.shown.size(), 2u);
}

TEST_F(MemoryPagesTest, ALengthOfZeroShowsOnlyPlaceholdersAndAnEmptyText) {
    Read("0", "0");
    for (const CursorTextGrid* grid : {&grids.hex, &grids.chars}) {
        ASSERT_EQ(grid->RowCount(), 2);
        for (int col = grid == &grids.hex ? 1 : 0; col < grid->ColCount(); ++col) {
            EXPECT_EQ(grid->Cell(col, 1), NoByteText) << col;
        }
    }
    EXPECT_EQ(controls.shown, std::vector<std::string>{""});
}

// The unit's banner, its handler's text and a printed text, as a Read shows
// them: each pair of bytes swapped, in the grids and on the text page.
TEST_F(MemoryPagesTest, TheUnitsTextsReadBackSwapped) {
    Read("0", "32");
    EXPECT_EQ(CharRow(1, 8), "EZBMIR T");
    EXPECT_EQ(grids.hex.Cell(1, 1), "45");
    EXPECT_EQ(controls.shown.back().rfind("EZBMIR T", 0), 0u) << controls.shown.back();

    Read("$C000", "33");
    EXPECT_EQ(controls.shown.back().rfind("ERISED", 0), 0u) << controls.shown.back();

    controls.texts[EditBox::PrintX] = "0";
    controls.texts[EditBox::PrintY] = "1";
    controls.texts[EditBox::PrintString] = "ZEMBRIT!";
    steps.ButtonPrintPrintClick();
    // Row 1 of the 24-column screen starts at 0x0100 + 24.
    Read("$0118", "8");
    EXPECT_EQ(CharRow(1, 8), "EZBMIR!T");
    EXPECT_EQ(controls.shown.back(), "EZBMIR!T");
    Read("$0100", "264");
    EXPECT_NE(controls.shown.back().find("EZBMIR!T"), std::string::npos);
}

// 31 bytes at 0: the last grid row's last cell holds a byte, and a character
// typed there takes both cursors back to the first cell of the first row.
TEST_F(MemoryPagesTest, TypingInTheLastCellOfAFullLastRowGoesBackToTheFirstRow) {
    Read("0", "31");
    const int last = grids.chars.RowCount() - 1;
    ASSERT_EQ(last, 2);
    grids.chars.Click(15, last);
    ASSERT_EQ(grids.chars.Col(), 15);
    ASSERT_EQ(grids.chars.Row(), last);
    steps.StringGridASCKeyPress('Q');
    EXPECT_EQ(grids.chars.Cell(15, last), "Q");
    EXPECT_EQ(memBlock->Data[30], 'Q');
    EXPECT_EQ(std::pair(grids.chars.Col(), grids.chars.Row()), std::pair(0, 1));
    EXPECT_EQ(std::pair(grids.hex.Col(), grids.hex.Row()), std::pair(1, 1));
}

TEST_F(MemoryPagesTest, EditsInEitherGridLeaveTheTextPageAlone) {
    Read("0", "32");
    grids.chars.Click(2, 1);
    steps.StringGridASCKeyPress('#');
    steps.StringGridASCKeyPress('#');
    steps.StringGridHexSetEditText(5, 1, "21");
    EXPECT_EQ(memBlock->Data[3], '#');
    EXPECT_EQ(memBlock->Data[5], 0x21);
    EXPECT_EQ(controls.shown.size(), 1u);
}

} // namespace
} // namespace zembrit::test
