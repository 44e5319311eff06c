// The ECR of a port: where it is looked for, the read-only test that trusts
// an address as one, and a mode set for a while: the EPP time-out cleared
// first, the mode written and checked, the old value back at the end, after
// a refusal and when a signal ends the process.
#include "emulator/emulated_port.h"
#include "platform/exception.h"
#include "platform/ports/extended_control.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include "tests/support/child_end.h"
#endif

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

// --- where -------------------------------------------------------------------

struct PlaceCase {
    const char* name;
    std::uint16_t base;
    // The ports the system reports, each with its first and last address, its name and, where it
    // has one, the start of its second range.
    std::vector<ParallelPort> listed;
    // Without a value, no address may be guessed for this base.
    std::optional<std::uint16_t> expected;
    const char* place; // a part of the place's text
};

class EcrPlace : public ::testing::TestWithParam<PlaceCase> {};

// A listed second range wins: 0x778 + 2 gives 0x77A, 0xE000 + 2 gives 0xE002. Without one, an
// on-board base still has a fixed place, 0x278 + 0x402 = 0x67A, listed or not. A card at 0xD010
// has no such rule and gets no address, but the text still has to say why.
TEST_P(EcrPlace, IsTheSecondRangePlusTwoOrAnOnBoardPortsBasePlus0x402) {
    const auto& c = GetParam();
    const auto location = LocateEcr(c.base, c.listed);
    EXPECT_EQ(location.address, c.expected);
    EXPECT_NE(location.place.find(c.place), std::string::npos) << location.place;
}

INSTANTIATE_TEST_SUITE_P(
    Listed, EcrPlace,
    ::testing::Values(
        PlaceCase{"OnBoardListedWithItsUpperBlock",
                  0x378,
                  {{0x378, 0x37A, "parport0", 0x778}},
                  0x77A,
                  "second I/O range 0x778"},
        PlaceCase{"CardListedWithItsSecondRange",
                  0xE010,
                  {{0x378, 0x37A, "parport0", 0x778}, {0xE010, 0xE017, "parport1", 0xE000}},
                  0xE002,
                  "second I/O range 0xE000"},
        PlaceCase{"OnBoardBaseNotListed", 0x278, {}, 0x67A, "base + 0x402"},
        PlaceCase{"OnBoardBaseListedWithoutUpperBlock",
                  0x3BC,
                  {{0x3BC, 0x3BE, "parport0"}},
                  0x7BE,
                  "base + 0x402"},
        PlaceCase{"CardWithoutSecondRange",
                  0xD010,
                  {{0xD010, 0xD017, "parport1"}},
                  std::nullopt,
                  "lists no second I/O range"},
        PlaceCase{"CardNotListed", 0xD010, {}, std::nullopt, "0xD010 is no on-board port's"}),
    zembrit::test::CaseName{});

// --- the test ----------------------------------------------------------------

// A port whose three registers read fixed values and whose ECR reads what
// `ecr` holds; writes land in the log and, for the ECR, in `ecr` unless it
// is stuck.
struct Chip {
    std::uint8_t status = 0x7F;
    std::uint8_t control = 0xCC;
    // 0x15 has the mode bits 7-5 at 000, which is SPP, and bits 1-0 at 01, FIFO empty and not
    // full, so the default passes the test for an ECR.
    std::uint8_t ecr = 0x15;
    bool ecrStuck = false;
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

// Two of these share one Chip: the one with three registers plays the port, the one with a single
// register its ECR. The register count decides which is meant, and the shared log keeps the writes
// of both in order.
class ChipPort : public Port {
public:
    ChipPort(Chip& chip, std::uint16_t base, unsigned registers)
        : Port(base, registers), chip_(chip) {}
    std::uint8_t Read(std::uint16_t address) override {
        if (Registers() == 1) {
            return chip_.ecr;
        }
        return address == Base() + 1 ? chip_.status : address == Base() + 2 ? chip_.control : 0;
    }
    void Write(std::uint16_t address, std::uint8_t value) override {
        chip_.writes.emplace_back(address, value);
        if (Registers() == 1 && !chip_.ecrStuck) {
            chip_.ecr = value;
        }
    }

private:
    // Only referred to, so the Chip has to outlive its ports.
    Chip& chip_;
};

struct ReadCase {
    const char* name;
    std::uint8_t ecr;
    std::uint8_t control;
    bool present;
    const char* text; // a part of EcrText
};

class EcrTest : public ::testing::TestWithParam<ReadCase> {};

// The values differ in the bits the test looks at: 0x14 ends in 00 and 0x17 in 11, both refused.
// 0xC5 ends in 01 and would pass, but equals the control register. The accepted ones differ in
// bits 7-5: 0x15 has 000, 0x35 has 001, 0x75 has 011, 0x95 has 100.
TEST_P(EcrTest, TrustsOnlyAnIdleFifoThatIsNotTheControlRegister) {
    const auto& c = GetParam();
    Chip chip;
    chip.ecr = c.ecr;
    chip.control = c.control;
    // A device that decodes ten address bits sees 0x77A as 0x37A, this port's control register.
    // That is why a value equal to the control register is not accepted as an ECR.
    ChipPort port(chip, 0x378, 3), ecr(chip, 0x77A, 1);
    const auto reading = ReadEcr(ecr, port);
    EXPECT_EQ(reading.present, c.present);
    EXPECT_NE(EcrText(reading).find(c.text), std::string::npos) << EcrText(reading);
    EXPECT_TRUE(chip.writes.empty()) << "the test writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Values, EcrTest,
    ::testing::Values(ReadCase{"NothingAnswers", 0xFF, 0xCC, false, "nothing answers"},
                      ReadCase{"FifoNotEmpty", 0x14, 0xCC, false, "not the empty and not full"},
                      ReadCase{"FifoFullAndEmpty", 0x17, 0xCC, false, "bits 1-0 01"},
                      ReadCase{"TheControlRegisterAgain", 0xC5, 0xC5, false, "ten address bits"},
                      ReadCase{"Spp", 0x15, 0xCC, true, "ECR 0x77A  0x15  mode SPP"},
                      ReadCase{"Ps2", 0x35, 0xCC, true, "mode PS/2"},
                      ReadCase{"Ecp", 0x75, 0xCC, true, "mode ECP"},
                      ReadCase{"Epp", 0x95, 0xCC, true,
                               "mode EPP, EPP time-out (status bit 0) set"}),
    zembrit::test::CaseName{});

// --- a mode for a while --------------------------------------------------------

struct Emulated {
    // Declared first because both ports below are built from it; they act on the same unit, so a
    // mode set through one shows in the other.
    std::shared_ptr<emulator::RemoteUnit> unit = std::make_shared<emulator::RemoteUnit>();
    emulator::EmulatedPort port{unit, 0x378};
    emulator::EmulatedUpperPort ecr{unit, 0x77A, true};
};

TEST(PortModeSetting, WritesTheModeAndPutsTheOldValueBack) {
    // The written value is the mode in bits 7-5 over a fixed 0x14: SPP gives 0x14, PS/2 gives 0x20
    // + 0x14 = 0x34.
    for (const auto& [from, to, written] : {std::tuple{PortMode::Ecp, PortMode::Spp, 0x14},
                                            std::tuple{PortMode::Ps2, PortMode::Spp, 0x14},
                                            std::tuple{PortMode::Spp, PortMode::Ps2, 0x34},
                                            std::tuple{PortMode::Epp, PortMode::Spp, 0x14}}) {
        SCOPED_TRACE(std::string(PortModeName(from)) + " to " + std::string(PortModeName(to)));
        Emulated emulated;
        emulated.unit->SetMode(from);
        // Read before the setting exists, since this whole byte, not just its mode bits, must come
        // back.
        const std::uint8_t old = emulated.unit->ReadEcr();
        {
            PortModeSetting setting(emulated.port, emulated.ecr, to);
            EXPECT_EQ(setting.OldValue(), old);
            EXPECT_EQ(emulated.unit->Mode(), to);
        }
        // Exactly two writes, the mode and then the old value, which the setting's destructor puts
        // back at the end of the inner block.
        EXPECT_EQ(emulated.unit->EcrWrites(),
                  (std::vector<std::uint8_t>{static_cast<std::uint8_t>(written), old}));
        EXPECT_EQ(emulated.unit->Mode(), from);
    }
}

TEST(PortModeSetting, ClearsASetEppTimeOutBeforeTheMode) {
    Emulated emulated;
    emulated.unit->SetMode(PortMode::Epp);
    emulated.unit->SetEppTimeout(true);
    PortModeSetting setting(emulated.port, emulated.ecr, PortMode::Spp);
    // Checked while the setting is still alive, so this is the state its user works in.
    EXPECT_FALSE(emulated.unit->EppTimeout());
    EXPECT_EQ(emulated.unit->Mode(), PortMode::Spp);
}

TEST(PortModeSetting, RefusesAPlaceThatFailsTheTestAndWritesNothing) {
    Chip chip;
    chip.ecr = 0xFF;
    ChipPort port(chip, 0x378, 3), ecr(chip, 0x77A, 1);
    try {
        PortModeSetting setting(port, ecr, PortMode::Spp);
        ADD_FAILURE() << "no refusal";
    } catch (const EPortAccess& e) {
        // The whole message is compared, as it has to name the option, the address and the value
        // read.
        EXPECT_EQ(
            std::string(e.what()),
            "--mode SPP cannot be set: no ECR at 0x77A: it reads 0xFF: nothing answers there");
    }
    // The log is shared by both ports, so this covers the port's own registers as well as the ECR.
    EXPECT_TRUE(chip.writes.empty());
}

TEST(PortModeSetting, AnEcrThatDoesNotTakeTheModeIsRefusedWithTheOldValueBack) {
    Chip chip;
    chip.ecr = 0x75;
    chip.ecrStuck = true;
    ChipPort port(chip, 0x378, 3), ecr(chip, 0x77A, 1);
    try {
        PortModeSetting setting(port, ecr, PortMode::Spp);
        ADD_FAILURE() << "no refusal";
    } catch (const EPortAccess& e) {
        EXPECT_NE(std::string(e.what()).find("the ECR 0x77A read 0x75"), std::string::npos)
            << e.what();
    }
    using Write = std::pair<std::uint16_t, std::uint8_t>;
    // The constructor throws, so the object's destructor does not run and the old value has to be
    // put back on the way out. The restore is attempted although the register never left 0x75:
    // first 0x14, then 0x75.
    EXPECT_EQ(chip.writes, (std::vector<Write>{{0x77A, 0x14}, {0x77A, 0x75}}));
}

#ifndef _WIN32
// The ECR's writes reach the parent through the report pipe, one byte each.
class ReportedEcr : public Port {
public:
    explicit ReportedEcr(int report) : Port(0x77A, 1), report_(report) {}
    std::uint8_t Read(std::uint16_t) override { return value_; }
    void Write(std::uint16_t, std::uint8_t value) override {
        // Kept so that reading back after the mode is written shows the new value; otherwise the
        // setting would be refused.
        value_ = value;
        // Written directly to the descriptor, with no buffer whose contents would be lost when the
        // signal ends the process.
        const char byte = static_cast<char>(value);
        (void)::write(report_, &byte, 1);
    }

private:
    int report_;
    std::uint8_t value_ = 0x75; // ECP mode
};

// The child installs the signal plan before it sets the mode, then raises the signal while the
// setting is alive. No destructor runs on that path by itself, so the restore has to come from the
// signal handling.
TEST(PortModeSetting, ASignalThatEndsTheProcessPutsTheOldValueBack) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const auto end = test::RunChildToItsEnd([signal](int report) {
            InstallSignalPlan();
            auto unit = std::make_shared<emulator::RemoteUnit>();
            emulator::EmulatedPort port(unit, 0x378);
            ReportedEcr ecr(report);
            PortModeSetting setting(port, ecr, PortMode::Spp);
            std::raise(signal);
            // Reached only if the signal did not end the process; the extra text then spoils the
            // comparison of the report.
            test::Report(report, "not ended");
        });
        // The process must end by the signal itself and not by an ordinary exit, so that its
        // parent sees the true cause.
        EXPECT_EQ(end.Signal(), signal);
        // The mode 0x14 and then the old value 0x75, each exactly once.
        EXPECT_EQ(end.report, std::string("\x14\x75"));
    }
}
#endif

} // namespace
} // namespace zembrit::platform
