// Every command reaches the machine it is handed, and only that one: two
// emulated remote units, each on a machine of its own, and no machine chosen
// for the process at all. A command that looked its machine up elsewhere
// would fail here ("No port has been selected") or reach the other unit.
#include "commands/compare.h"
#include "commands/enable_nt_port_access.h"
#include "commands/fetch.h"
#include "commands/screen.h"
#include "emulator/emulated_port.h"
#include "platform/exception.h"
#include "platform/machine.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembrit::commands {
namespace {

using emulator::RemoteUnit;

// An emulated unit on a machine of its own, never installed as the
// process's chosen one; its pause sleeps not, its opener notes the device.
struct UnitOnMachine {
    UnitOnMachine()
        : unit(std::make_shared<RemoteUnit>()),
          machine(
              std::make_unique<emulator::EmulatedPort>(unit, platform::kDefaultPortBase),
              [](std::uint32_t) {},
              [this](const platform::DeviceOpenRequest& request) {
                  opened.push_back(request.path);
              }) {}

    // What reached this machine: frames at its unit, and devices opened.
    std::size_t Reached() const { return unit->ReceivedFrames().size() + opened.size(); }

    std::shared_ptr<RemoteUnit> unit;
    std::vector<std::string> opened;
    platform::Machine machine;
};

struct HandedCase {
    const char* name;
    // Runs the command on `b`; checks what it must leave at b's unit.
    std::function<void(UnitOnMachine& b)> run;
};

using zembrit::test::PrintTo;

class HandedMachine : public ::testing::TestWithParam<HandedCase> {};

TEST_P(HandedMachine, TheCommandReachesTheMachineHandedToItAndNoOther) {
    ASSERT_THROW(platform::ChosenMachine(), Exception) << "no machine may be chosen here";
    UnitOnMachine a;
    UnitOnMachine b;
    a.unit->Memory().fill(0xAA);
    b.unit->Memory().fill(0xBB);

    GetParam().run(b);

    EXPECT_GT(b.Reached(), 0u) << "machine B was handed the command";
    EXPECT_EQ(a.Reached(), 0u) << "machine A was not";
    EXPECT_EQ(a.unit->RegisterReads() + a.unit->RegisterWrites(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HandedMachine,
    ::testing::Values(HandedCase{"Print",
                                 [](UnitOnMachine& b) {
                                     Print(b.machine, "ON B", 2, 1);
                                     EXPECT_EQ(b.unit->ScreenRow(1).substr(2, 4), "ON B");
                                 }},
                      HandedCase{"PrintFromSources",
                                 [](UnitOnMachine& b) {
                                     Print(b.machine,
                                           {Given<std::uint8_t>(0), Given<std::uint8_t>(0),
                                            Given(std::string("B"))});
                                     EXPECT_EQ(b.unit->ScreenRow(0).substr(0, 1), "B");
                                 }},
                      HandedCase{"Fill",
                                 [](UnitOnMachine& b) {
                                     Fill(b.machine, std::uint8_t{'b'});
                                     EXPECT_EQ(b.unit->ScreenRow(0),
                                               std::string(RemoteUnit::ScreenColumns, 'b'));
                                 }},
                      HandedCase{"FetchIntoAViewBlock",
                                 [](UnitOnMachine& b) {
                                     const auto block = CreateViewBlock(b.machine);
                                     Fetch(*block, 0x0100, 4);
                                     EXPECT_EQ(block->Data[0], 0xBB);
                                     EXPECT_EQ(block->Length, 4);
                                 }},
                      HandedCase{"TheViewBlocksOwnFetch",
                                 [](UnitOnMachine& b) {
                                     const auto block = CreateViewBlock(b.machine);
                                     block->Fetch(0x0200, 2);
                                     EXPECT_EQ(block->Data[1], 0xBB);
                                 }},
                      HandedCase{"ReadBytes",
                                 [](UnitOnMachine& b) {
                                     EXPECT_EQ(ReadBytes(b.machine, 0x0300, 3),
                                               (std::vector<std::uint8_t>{0xBB, 0xBB, 0xBB}));
                                 }},
                      HandedCase{"CompareWithUnit",
                                 [](UnitOnMachine& b) {
                                     const blockfile::ByteRuns file = {{0x0400, {0xBB, 0xAA}}};
                                     const auto result = CompareWithUnit(b.machine, file);
                                     ASSERT_EQ(result.differences.size(), 1u);
                                     EXPECT_EQ(result.differences[0].address, 0x0401);
                                 }},
                      HandedCase{"EnableNtPortAccess",
                                 [](UnitOnMachine& b) {
                                     EnableNtPortAccess(b.machine);
                                     EXPECT_EQ(b.opened, std::vector<std::string>{"\\\\.\\giveio"});
                                 }}),
    [](const ::testing::TestParamInfo<HandedCase>& info) { return std::string(info.param.name); });

// A block made without a machine does not quietly read some other one: with
// no machine chosen for the process, its fetch is refused before any port is
// touched, and the block stays as it was.
TEST(HandedMachineBlock, ABlockWithoutAMachineFetchesNothingWhenNoneIsChosen) {
    UnitOnMachine a;
    const auto block = TMemBlock::Create();
    EXPECT_EQ(block->Machine, nullptr);
    EXPECT_THROW(block->Fetch(0x0100, 4), Exception);
    EXPECT_EQ(block->Length, 0);
    EXPECT_EQ(a.Reached(), 0u);
    EXPECT_EQ(a.unit->RegisterReads() + a.unit->RegisterWrites(), 0u);
}

} // namespace
} // namespace zembrit::commands
