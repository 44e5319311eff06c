// Fetching a block from the emulated remote unit.
#include "memblock/mem_block.h"
#include "platform/exception.h"
#include "platform/machine.h"
#include "remote/errors.h"
#include "tests/support/case_table.h"
#include "tests/support/scripted_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

using emulator::FrameKind;
using emulator::RemoteUnit;

// Runs a block's Fetch against an emulated remote unit and checks what the block, the unit and the
// recorded pauses show afterwards. Each test first builds a fixture that owns the unit, then a
// block whose Data is filled with a marker byte, so bytes that no fetch wrote can be told apart.
// ExpectData then compares the whole of Data: the first part with the unit's memory, the rest with
// what the test says was there before. The tests go from fetches that succeed, through failures
// partway and refused lengths, to the choice of the machine that a block fetches from.
constexpr std::uint8_t kUntouched = 0xEE;

// The mask makes addresses wrap at 64 KiB: address 0xFFF0 with offset 16 gives 0x10000, which
// becomes 0x0000.
std::uint8_t UnitByte(const RemoteUnit& unit, std::uint16_t address, std::size_t offset) {
    return unit.Memory()[(address + offset) & 0xFFFF];
}

// Uses the nullary Create, so Machine stays null and a fetch needs a fixture that is installed for
// the process at that moment.
std::unique_ptr<TMemBlock> MakeUntouchedBlock() {
    auto block = TMemBlock::Create();
    block->SwapBytes = true;
    block->Data.fill(kUntouched);
    return block;
}

// Data[0, received) holds the unit's bytes from `address` on, and the rest
// of Data equals `rest`.
void ExpectData(const TMemBlock& block, const RemoteUnit& unit, std::uint16_t address,
                std::size_t received, const std::function<std::uint8_t(std::size_t)>& rest) {
    // Goes through all of Data, not just the fetched length, so a write past the end of the fetch
    // is noticed too.
    for (std::size_t i = 0; i < block.Data.size(); ++i) {
        const std::uint8_t expected = i < received ? UnitByte(unit, address, i) : rest(i);
        if (block.Data[i] != expected) {
            ADD_FAILURE() << "Data[" << i << "] is " << int{block.Data[i]} << ", expected "
                          << int{expected};
            // Stops at the first difference; otherwise one shifted byte could report thousands of
            // mismatches in a full block.
            return;
        }
    }
}

// --- Successful fetches --------------------------------------------------------------

struct FetchCase {
    const char* name;
    std::uint16_t address;
    // Serves both as the requested length and as the number of bytes that must arrive.
    std::uint16_t length;
};

class FetchTest : public ::testing::TestWithParam<FetchCase> {};

// A fetch puts its bytes at Data[0] whatever the remote address is, and leaves Data from index
// Length on as it was.
TEST_P(FetchTest, UnitMemoryLandsInDataFromIndexZero) {
    const auto& c = GetParam();
    test::EmulatedUnitFixture fixture;
    auto block = MakeUntouchedBlock();

    block->Fetch(c.address, c.length);

    EXPECT_EQ(block->Address, c.address);
    EXPECT_EQ(block->Length, c.length);
    EXPECT_EQ(block->Remote, nullptr);
    ExpectData(*block, *fixture.unit, c.address, c.length, [](std::size_t) { return kUntouched; });
    // The braces make a vector with the single element 500, so this demands exactly one pause with
    // that value.
    EXPECT_EQ(fixture.pauses, std::vector<std::uint32_t>{500});

    // Address and length each go out high byte first, with two zero bytes before each. For address
    // 0xC000 and length 33 the eight bytes are 0, 0, 0xC0, 0x00, 0, 0, 0x00, 0x21.
    const std::vector<std::uint8_t> params = {0,
                                              0,
                                              static_cast<std::uint8_t>(c.address >> 8),
                                              static_cast<std::uint8_t>(c.address & 0xFF),
                                              0,
                                              0,
                                              static_cast<std::uint8_t>(c.length >> 8),
                                              static_cast<std::uint8_t>(c.length & 0xFF)};
    const auto& frames = fixture.unit->ReceivedFrames();
    // Must be an ASSERT, since the lines below index the first three frames. Even a fetch of
    // length 0 sends all three.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, FrameKind::Sync);
    EXPECT_EQ(frames[1].kind, FrameKind::Command);
    EXPECT_EQ(frames[2].kind, FrameKind::ReadParams);
    EXPECT_EQ(frames[2].bytes, params);
}

// WrapsAtTheTop reads 16 bytes from 0xFFF0 to 0xFFFF and then 16 from 0x0000 to 0x000F. FullBlock
// asks for 34001 bytes, the largest length that Fetch accepts.
INSTANTIATE_TEST_SUITE_P(Blocks, FetchTest,
                         ::testing::Values(FetchCase{"Banner", 0x0000, 64},
                                           FetchCase{"HandlerTextOddLength", 0xC000, 33},
                                           FetchCase{"OddAddressOneByte", 0x0101, 1},
                                           FetchCase{"WrapsAtTheTop", 0xFFF0, 32},
                                           FetchCase{"Empty", 0x1234, 0},
                                           FetchCase{"FullBlock", 0x0001, 34001}),
                         zembrit::test::CaseName{});

TEST(FetchRemoteTest, RemotePointsAtAnObjectOnlyDuringTheFetch) {
    test::EmulatedUnitFixture fixture;
    auto block = MakeUntouchedBlock();
    std::vector<bool> remoteDuringPause;
    // The callback runs inside Fetch, which makes the pause a place to look at Remote while the
    // fetch is still under way.
    fixture.onPause = [&](std::uint32_t) { remoteDuringPause.push_back(block->Remote != nullptr); };
    EXPECT_EQ(block->Remote, nullptr);
    block->Fetch(0x0000, 16);
    // One element also means that the callback ran once; an empty vector would show that Remote
    // was never looked at.
    EXPECT_EQ(remoteDuringPause, std::vector<bool>{true});
    EXPECT_EQ(block->Remote, nullptr);
}

// --- Failed fetches ----------------------------------------------------------------

struct FailureCase {
    const char* name;
    // Applied to the unit after a first successful fetch, so it may depend on what the unit has
    // done by then.
    std::function<void(RemoteUnit&)> misbehave;
    const char* message;
    std::size_t received; // data bytes that arrive before the failure
};

class FetchFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Address and Length change only with a successful fetch, but Data does not roll back: bytes that
// arrived before the failure stay. After seven bytes, Data[0] to Data[6] come from 0xC000 and
// Data[7] on is still the earlier content.
TEST_P(FetchFailureTest, KeepsAddressAndLengthAndReleasesTheRemote) {
    const auto& c = GetParam();
    test::EmulatedUnitFixture fixture;
    auto block = MakeUntouchedBlock();
    // An earlier fetch that worked.
    block->Fetch(0x0000, 100);
    // The copy holds the 100 bytes of the first fetch with marker bytes behind them, which is what
    // must remain beyond the received part.
    const TMemBlock before = *block;

    c.misbehave(*fixture.unit);
    try {
        block->Fetch(0xC000, 40);
        // FAIL returns from the test, so the checks after the catch run only when the expected
        // exception was caught.
        FAIL() << "no exception";
    } catch (const EPortTimeout& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(block->Remote, nullptr);
    EXPECT_EQ(block->Address, 0x0000);
    EXPECT_EQ(block->Length, 100);
    ExpectData(*block, *fixture.unit, 0xC000, c.received,
               [&](std::size_t i) { return before.Data[i]; });
}

// The wrong acknowledgement 0xA3 shows up in the message as decimal 163; the other cases have no
// number there. SilentUnit reads AnswersGiven when the lambda runs, after the first fetch, so that
// fetch's answers are already counted and the unit falls silent from then on.
INSTANTIATE_TEST_SUITE_P(
    Failures, FetchFailureTest,
    ::testing::Values(FailureCase{"WrongAcknowledgement",
                                  [](RemoteUnit& unit) { unit.SetAcknowledgementOverride(0xA3); },
                                  "(163) Error waiting for port response", 0},
                      FailureCase{
                          "SilentUnit",
                          [](RemoteUnit& unit) { unit.SetSilentAfterAnswers(unit.AnswersGiven()); },
                          "Error waiting for port response", 0},
                      FailureCase{"StopsBeforeTheFirstDataByte",
                                  [](RemoteUnit& unit) { unit.SetStopAfterDataBytes(0); },
                                  "Error waiting for port response", 0},
                      FailureCase{"StopsAfterOneDataByte",
                                  [](RemoteUnit& unit) { unit.SetStopAfterDataBytes(1); },
                                  "Error waiting for port response", 1},
                      FailureCase{"StopsAfterSevenDataBytes",
                                  [](RemoteUnit& unit) { unit.SetStopAfterDataBytes(7); },
                                  "Error waiting for port response", 7}),
    zembrit::test::CaseName{});

TEST(FetchFailureTest, ANewFetchWorksAfterAFailure) {
    test::EmulatedUnitFixture fixture;
    auto block = MakeUntouchedBlock();
    fixture.unit->SetAcknowledgementOverride(0x00);
    EXPECT_THROW(block->Fetch(0x0000, 10), EPortTimeout);
    // An empty optional removes the override, so the unit acknowledges normally again.
    fixture.unit->SetAcknowledgementOverride(std::nullopt);
    block->Fetch(0x0100, 6);
    EXPECT_EQ(block->Address, 0x0100);
    EXPECT_EQ(block->Length, 6);
    // Marker bytes from index 6 on show that the refused first fetch of 10 bytes left nothing in
    // Data.
    ExpectData(*block, *fixture.unit, 0x0100, 6, [](std::size_t) { return kUntouched; });
}

// --- Lengths beyond the block --------------------------------------------------------

TEST(FetchRangeTest, LengthAboveTheBlockIsRefusedWithoutTouchingThePort) {
    // 34002 is one more than the block holds and 65535 is the largest value the parameter type can
    // carry.
    for (const std::uint16_t length : {34002, 40000, 65535}) {
        SCOPED_TRACE(length);
        // A new fixture for each length starts the register counts and the pause list from zero.
        test::EmulatedUnitFixture fixture;
        auto block = MakeUntouchedBlock();
        // Values that a fetch of address 0x0000 would replace, so the checks below can tell that
        // the refusal came before any change.
        block->Address = 0x1234;
        block->Length = 12;
        try {
            block->Fetch(0x0000, length);
            FAIL() << "no exception";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.what(), "Length " + std::to_string(length) +
                                    " is larger than the block's 34001 bytes");
        }
        EXPECT_EQ(fixture.unit->RegisterReads(), 0u);
        EXPECT_EQ(fixture.unit->RegisterWrites(), 0u);
        EXPECT_TRUE(fixture.pauses.empty());
        EXPECT_EQ(block->Remote, nullptr);
        EXPECT_EQ(block->Address, 0x1234);
        EXPECT_EQ(block->Length, 12);
        EXPECT_TRUE(std::all_of(block->Data.begin(), block->Data.end(),
                                [](auto b) { return b == kUntouched; }));
    }
}

// --- The machine of a fetch ----------------------------------------------------------

// A block made with its machine fetches from it, with none installed for the
// process; the nullary Create's block fetches only from a machine that a test
// installed, and with none raises "No port has been selected" before any
// port is touched.
TEST(FetchMachineTest, ABlockFetchesFromItsMachineTheNullaryOneOnlyFromAnInstalledOne) {
    test::EmulatedUnitFixture handed{test::Lend::Never};
    // A precondition: with a machine already installed, the nullary block further down would fetch
    // from it instead of throwing.
    ASSERT_THROW(platform::ChosenMachine(), Exception);

    auto withMachine = TMemBlock::Create(handed.machine());
    EXPECT_EQ(withMachine->Machine, &handed.machine());
    withMachine->Fetch(0x0100, 4);
    EXPECT_EQ(withMachine->Length, 4);
    // Kept as the reference count; the two later comparisons with it prove that the nullary block
    // never reached this unit.
    const auto reached = handed.unit->RegisterReads();
    EXPECT_GT(reached, 0u);

    auto nullary = MakeUntouchedBlock();
    EXPECT_EQ(nullary->Machine, nullptr);
    try {
        nullary->Fetch(0x0100, 4);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No port has been selected");
    }
    EXPECT_EQ(nullary->Length, 0);
    EXPECT_EQ(nullary->Remote, nullptr);
    EXPECT_EQ(handed.unit->RegisterReads(), reached) << "no port was touched";

    test::EmulatedUnitFixture installed; // lent for its scope
    // This block was created before the machine was installed and has already failed once. That it
    // fetches now shows that a block without its own machine looks for the installed one at each
    // Fetch.
    nullary->Fetch(0x0100, 4);
    EXPECT_EQ(nullary->Length, 4);
    EXPECT_GT(installed.unit->RegisterReads(), 0u);
    EXPECT_EQ(handed.unit->RegisterReads(), reached);
}

} // namespace
} // namespace zembrit
