// The emulated remote unit, driven by the real link: what it shows, what it
// answers, and how it misbehaves on request.
#include "emulator/remote_unit.h"
#include "remote/errors.h"
#include "remote/remote64.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zembrit {
namespace {

using emulator::FrameKind;
using emulator::RemoteUnit;

class UnitTest : public ::testing::Test {
protected:
    test::EmulatedUnitFixture fixture;
    RemoteUnit& unit = *fixture.unit;

    void Print(std::string_view text, std::uint8_t x, std::uint8_t y) {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->PrintAt(text, x, y);
    }
};

TEST_F(UnitTest, MemoryHoldsBannerScreenAndHandlerText) {
    const auto& memory = unit.Memory();
    EXPECT_EQ(std::string(memory.begin(), memory.begin() + RemoteUnit::Banner.size()),
              RemoteUnit::Banner);
    EXPECT_EQ(unit.ScreenRow(0), "READY.                  ");
    EXPECT_EQ(unit.ScreenRow(10), std::string(24, ' '));
    EXPECT_EQ(std::string(memory.begin() + 0xC000,
                          memory.begin() + 0xC000 + RemoteUnit::HandlerText.size()),
              RemoteUnit::HandlerText);
    std::array<bool, 256> seen{};
    for (auto b : memory) {
        seen[b] = true;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
}

TEST_F(UnitTest, FillFromOriginCoversTheScreenExactly) {
    const auto before = unit.Memory();
    Print(std::string(RemoteUnit::ScreenCells, '#'), 0, 0);
    for (int row = 0; row < RemoteUnit::ScreenRows; ++row) {
        EXPECT_EQ(unit.ScreenRow(row), std::string(24, '#')) << row;
    }
    EXPECT_EQ(unit.Memory()[RemoteUnit::ScreenAddress - 1], before[RemoteUnit::ScreenAddress - 1]);
    EXPECT_EQ(unit.Memory()[RemoteUnit::ScreenAddress + RemoteUnit::ScreenCells],
              before[RemoteUnit::ScreenAddress + RemoteUnit::ScreenCells]);
}

TEST_F(UnitTest, PositionsBeyondTheScreenWrapAround) {
    Print("AB", 23, 10); // the last cell, then the first
    EXPECT_EQ(unit.ScreenRow(10).back(), 'A');
    EXPECT_EQ(unit.ScreenRow(0).front(), 'B');
    Print("Q", 44, 255); // (255 * 24 + 44) mod 264 = 92: row 3, column 20
    EXPECT_EQ(unit.ScreenRow(3)[20], 'Q');
}

TEST_F(UnitTest, PrintThenReadOfTheScreenShowsTheText) {
    Print("HELLO WORLD...", 5, 5);
    std::array<std::uint8_t, RemoteUnit::ScreenCells> screen{};
    auto remote = TRemote64::Create();
    remote->Reset();
    remote->ReadMemory(screen, RemoteUnit::ScreenAddress, screen.size());
    const std::string text(screen.begin(), screen.end());
    EXPECT_EQ(text.substr(5 * 24 + 5, 14), "HELLO WORLD...");
}

TEST_F(UnitTest, UnknownCommandIsIgnoredAndTheNextOneWorks) {
    {
        auto remote = TRemote64::Create();
        remote->Reset();
        remote->SendCommand(0x58);
        std::array<std::uint8_t, 1> ack{};
        EXPECT_THROW(remote->Link->ReceiveBytes(ack, 1), EPortTimeout);
    }
    EXPECT_EQ(unit.ReceivedFrames().back().kind, FrameKind::Command);
    Print("OK", 0, 0);
    EXPECT_EQ(unit.ScreenRow(0).substr(0, 2), "OK");
}

TEST_F(UnitTest, GarbageOnTheLinesNeverHangsTheUnit) {
    // Bytes strobed in without a synchronisation are not taken.
    auto remote = TRemote64::Create();
    const std::array<std::uint8_t, 6> junk{0x47, 0x44, 0x36, 0x45, 0x50, 0x00};
    remote->Link->SendBytes(junk, junk.size());
    EXPECT_TRUE(unit.ReceivedFrames().empty());
    Print("FINE", 0, 1);
    EXPECT_EQ(unit.ScreenRow(1).substr(0, 4), "FINE");
}

// Every answer the unit gives is awaited by one wait of the PC: whichever
// answer is withheld, the exchange ends in a time-out, and the unit takes the
// next command as if nothing had happened.
TEST_F(UnitTest, WithholdingAnyAnswerEndsInATimeout) {
    const auto start = unit.AnswersGiven();
    Print("PROBE", 0, 0);
    const auto answers = unit.AnswersGiven() - start;
    ASSERT_GT(answers, 10u);
    for (std::uint64_t k = 0; k < answers; ++k) {
        SCOPED_TRACE(k);
        unit.SetSilentAfterAnswers(unit.AnswersGiven() + k);
        EXPECT_THROW(Print("PROBE", 0, 0), EPortTimeout);
        unit.SetSilentAfterAnswers(std::nullopt);
    }
    Print("AFTER", 0, 2);
    EXPECT_EQ(unit.ScreenRow(2).substr(0, 5), "AFTER");
}

} // namespace
} // namespace zembrit
