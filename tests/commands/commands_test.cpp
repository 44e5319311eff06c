// The commands that both front ends run, against the emulated remote unit:
// the order in which each one reads its values and touches the port, what
// reaches the unit, and what a failure at each step leaves behind. The
// front ends' own tests only check that they route here.
#include "commands/enable_nt_port_access.h"
#include "commands/fetch.h"
#include "commands/screen.h"
#include "platform/device.h"
#include "remote/errors.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zembrit::commands {
namespace {

using emulator::FrameKind;
using emulator::RemoteUnit;

// A value that cannot be read, as a bad edit box gives one.
class EBadValue : public Exception {
public:
    using Exception::Exception;
};

// Each test gets its own emulated unit from the fixture, so register counts, frames and screen
// contents don't carry over from one test to the next.
class CommandsTest : public ::testing::Test {
protected:
    // The reference is bound to the unit the fixture owns, which works because emulated is
    // declared before unit and so is constructed first. Swapping the two members would read
    // emulated before it exists.
    CommandsTest() : unit(*emulated.unit) {}

    // Reduces the received frames to their kinds, in order of arrival, so that a test can compare
    // a whole exchange with one list.
    std::vector<FrameKind> FrameKinds() const {
        std::vector<FrameKind> kinds;
        for (const auto& frame : unit.ReceivedFrames()) {
            kinds.push_back(frame.kind);
        }
        return kinds;
    }
    // Returns the bytes of each frame of one kind, oldest first. The result is empty if none came,
    // so indexing it with [0] relies on an earlier check that such a frame arrived.
    std::vector<std::vector<std::uint8_t>> FramesOf(FrameKind kind) const {
        std::vector<std::vector<std::uint8_t>> frames;
        for (const auto& frame : unit.ReceivedFrames()) {
            if (frame.kind == kind) {
                frames.push_back(frame.bytes);
            }
        }
        return frames;
    }
    // Counts register accesses rather than frames, so it also notices traffic that never became a
    // complete frame. The counts are running totals: once a command has run, a test has to compare
    // them before and after instead.
    bool PortTouched() const { return unit.RegisterReads() + unit.RegisterWrites() > 0; }
    // A note of each value read, with what the unit had received by then.
    template <typename T> ValueSource<T> Noted(const char* name, T value) {
        // The frame count is taken when the command calls the source, not when the source is made;
        // that is what shows the order. The value is captured by copy, while the fixture is
        // captured by pointer and must outlive the source.
        return [this, name, value] {
            reads.push_back(std::string(name) + " after " +
                            std::to_string(unit.ReceivedFrames().size()) + " frames");
            return value;
        };
    }

    // Must stay declared ahead of unit, which refers into it.
    test::EmulatedUnitFixture emulated;
    RemoteUnit& unit;
    std::vector<std::string> reads;
};

// --- Print -----------------------------------------------------------------------

TEST_F(CommandsTest, PrintSynchronisesThenReadsYThenXThenTheText) {
    // The sources go in as y, x, text, whereas the overload for values at hand takes text, x, y.
    Print(emulated.machine(), {Noted<std::uint8_t>("y", 3), Noted<std::uint8_t>("x", 7),
                               Noted<std::string>("text", "HI")});

    // The synchronising exchange is the one frame before the values are read.
    EXPECT_EQ(reads, (std::vector<std::string>{"y after 1 frames", "x after 1 frames",
                                               "text after 1 frames"}));
    EXPECT_EQ(FrameKinds(), (std::vector<FrameKind>{FrameKind::Sync, FrameKind::Command,
                                                    FrameKind::PrintParams, FrameKind::Text}));
    // The row goes out before the column: y 3 and x 7 give the bytes {3, 7}, and the text then
    // starts at row 3, column 7.
    EXPECT_EQ(FramesOf(FrameKind::PrintParams)[0], (std::vector<std::uint8_t>{3, 7}));
    EXPECT_EQ(unit.ScreenRow(3).substr(7, 2), "HI");
}

TEST_F(CommandsTest, PrintWithASilentUnitTimesOutBeforeReadingAnyValue) {
    // With zero answers allowed, the unit is silent from the start, so the synchronising exchange
    // itself times out.
    unit.SetSilentAfterAnswers(0);
    const auto bad = [this]() -> std::uint8_t {
        reads.push_back("bad");
        throw EBadValue("not a number");
    };
    // Had either number been asked for, EBadValue would have come out instead of EPortTimeout, and
    // reads would hold an entry.
    EXPECT_THROW(Print(emulated.machine(), {bad, bad, Given(std::string("X"))}), EPortTimeout);
    EXPECT_TRUE(reads.empty());
}

TEST_F(CommandsTest, PrintStopsAtTheFirstValueThatCannotBeRead) {
    const auto badY = []() -> std::uint8_t { throw EBadValue("bad y"); };
    // Both sources fail, with different messages, so the message caught below tells which was read
    // first.
    const auto badX = []() -> std::uint8_t { throw EBadValue("bad x"); };
    try {
        Print(emulated.machine(), {badY, badX, Noted<std::string>("text", "NOT SHOWN")});
        FAIL() << "no exception";
    } catch (const EBadValue& e) {
        EXPECT_EQ(e.Message(), "bad y");
    }
    EXPECT_TRUE(reads.empty());
    // The synchronisation had already gone out when y failed; no command frame followed it.
    EXPECT_EQ(FrameKinds(), std::vector<FrameKind>{FrameKind::Sync});

    // The next command starts afresh and works.
    Print(emulated.machine(), "AGAIN", 0, 1);
    EXPECT_EQ(unit.ScreenRow(1).substr(0, 5), "AGAIN");
}

TEST_F(CommandsTest, PrintOfValuesAtHandRefusesATooLongTextBeforeAnyTraffic) {
    EXPECT_THROW(Print(emulated.machine(), std::string(MaxPrintTextLength + 1, 'x'), 0, 0),
                 ERangeError);
    EXPECT_FALSE(PortTouched());

    Print(emulated.machine(), "", 0, 0);
    // An empty text still sends a Text frame, holding the single byte 0xFF.
    EXPECT_EQ(FramesOf(FrameKind::Text), std::vector<std::vector<std::uint8_t>>{{0xFF}});
}

// --- Fill ------------------------------------------------------------------------

TEST_F(CommandsTest, FillReadsEveryCharacterBeforeTheFirstPortAccess) {
    std::size_t calls = 0;
    Fill(emulated.machine(), [&]() -> std::uint8_t {
        // Checked inside the source because the port has been used by the time Fill returns. It is
        // an EXPECT since ASSERT cannot be used in a lambda that returns a value.
        EXPECT_FALSE(PortTouched()) << "at read " << calls;
        ++calls;
        return 'A';
    });
    EXPECT_EQ(calls, FillLength);
    EXPECT_EQ(FrameKinds(), (std::vector<FrameKind>{FrameKind::Sync, FrameKind::Command,
                                                    FrameKind::PrintParams, FrameKind::Text}));
    EXPECT_EQ(FramesOf(FrameKind::PrintParams)[0], (std::vector<std::uint8_t>{0, 0}));
    // The fill covers the remote screen exactly.
    static_assert(FillLength == RemoteUnit::ScreenCells);
    for (int row = 0; row < RemoteUnit::ScreenRows; ++row) {
        EXPECT_EQ(unit.ScreenRow(row), std::string(RemoteUnit::ScreenColumns, 'A'));
    }
}

TEST_F(CommandsTest, FillWithACharacterThatCannotBeReadTouchesNoPort) {
    std::size_t calls = 0;
    const auto failsLate = [&]() -> std::uint8_t {
        // Fails on the very last read: with 264 cells, 263 characters are read successfully first,
        // and still nothing may have been sent.
        if (++calls == FillLength) {
            throw EBadValue("bad");
        }
        return 'B';
    };
    EXPECT_THROW(Fill(emulated.machine(), failsLate), EBadValue);
    EXPECT_FALSE(PortTouched());
}

TEST_F(CommandsTest, FillOfACharacterAtHandFillsTheScreen) {
    Fill(emulated.machine(), std::uint8_t{'Z'});
    // The last row is the one a fill that stopped short would leave unfilled.
    EXPECT_EQ(unit.ScreenRow(RemoteUnit::ScreenRows - 1),
              std::string(RemoteUnit::ScreenColumns, 'Z'));
}

// --- Fetch -----------------------------------------------------------------------

TEST_F(CommandsTest, FetchReadsTheAddressThenTheLengthThenFetchesIntoTheBlock) {
    auto block = CreateViewBlock(emulated.machine());
    EXPECT_TRUE(block->SwapBytes);
    Fetch(*block, {Noted<std::uint16_t>("address", RemoteUnit::HandlerTextAddress),
                   Noted<std::uint16_t>("length", 8)});

    // Zero frames at both reads means that the values are read before the fetch synchronises,
    // unlike Print, which synchronises first.
    EXPECT_EQ(reads, (std::vector<std::string>{"address after 0 frames", "length after 0 frames"}));
    EXPECT_EQ(block->Address, RemoteUnit::HandlerTextAddress);
    EXPECT_EQ(block->Length, 8);
    EXPECT_EQ(std::string(block->Data.begin(), block->Data.begin() + 8),
              RemoteUnit::HandlerText.substr(0, 8));
}

TEST_F(CommandsTest, FetchWithAValueThatCannotBeReadLeavesPortAndBlockAlone) {
    auto block = CreateViewBlock(emulated.machine());
    // A successful fetch first gives the block an address, a length and data that a failed one
    // could visibly disturb.
    Fetch(*block, 0x0100, 4);
    const auto before = block->Data;
    const auto badAddress = []() -> std::uint16_t { throw EBadValue("bad address"); };
    const auto badLength = []() -> std::uint16_t { throw EBadValue("bad length"); };
    unit.ClearReceivedFrames();
    // That first fetch has already used the port, so PortTouched would be true here; the total is
    // compared instead.
    const auto accesses = unit.RegisterReads() + unit.RegisterWrites();
    try {
        Fetch(*block, {badAddress, badLength});
        FAIL() << "no exception";
    } catch (const EBadValue& e) {
        EXPECT_EQ(e.Message(), "bad address");
    }
    EXPECT_EQ(unit.RegisterReads() + unit.RegisterWrites(), accesses);
    EXPECT_EQ(block->Address, 0x0100);
    EXPECT_EQ(block->Length, 4);
    EXPECT_EQ(block->Data, before);
}

TEST_F(CommandsTest, FetchThatTimesOutPassesTheTimeOutAndKeepsTheBlock) {
    auto block = CreateViewBlock(emulated.machine());
    unit.SetSilentAfterAnswers(0);
    EXPECT_THROW(Fetch(*block, 0x0100, 16), EPortTimeout);
    // The block was new, so its length is still the initial 0 and not the 16 asked for.
    EXPECT_EQ(block->Length, 0);
}

TEST_F(CommandsTest, ReadBytesGivesTheBytesInAddressOrderBeyondABlocksCapacity) {
    // 99 bytes more than one block holds, so the result cannot come from a single block.
    const std::uint16_t length = TMemBlock::DataSize + 99;
    const auto bytes = ReadBytes(emulated.machine(), 0x0400, length);
    ASSERT_EQ(bytes.size(), length);
    // The size was asserted above, so the indexing is in range; the loop stops at the first wrong
    // byte instead of reporting each one after it.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], unit.Memory()[0x0400 + i]) << "at " << i;
    }
}

// --- Windows NT ------------------------------------------------------------------

TEST_F(CommandsTest, EnableNtPortAccessOpensTheDeviceAndTouchesNoPort) {
    std::vector<std::string> opened;
    emulated.opener = [&](const platform::DeviceOpenRequest& request) {
        opened.push_back(request.path);
    };
    EnableNtPortAccess(emulated.machine());
    // Unescaped, the path is \\.\giveio, and comparing the whole list also shows that the device
    // was opened exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{"\\\\.\\giveio"});
    EXPECT_FALSE(PortTouched());
}

} // namespace
} // namespace zembrit::commands
