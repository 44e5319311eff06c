// The port's mode in the tool: --mode spp makes the exchange work on a port
// left in another mode, the old ECR value comes back however the run ends,
// a port without an ECR refuses it; lines shows the ECR and who holds the
// port; -v names the likely causes of a time-out, in order.
#include "app/port_options.h"
#include "cli/diagnosis.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/case_table.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __linux__
#include "tests/support/child_end.h"
#endif

namespace zembrit::cli {
namespace {

using emulator::RemoteUnit;
using platform::PortMode;
using zembrit::test::PrintTo;

// The tool against an emulated port whose site `sources` describe.
test::CliOutcome RunOnSite(std::vector<std::string> args, const app::SiteSources& sources,
                           std::function<void(RemoteUnit&)> setUp = {}, CliHooks hooks = {}) {
    // Replaces any openPort the caller put in `hooks`; the other hooks go through unchanged.
    // `sources` is captured by value, so the stored function does not depend on the caller's
    // reference.
    hooks.openPort = [sources](const app::PortOptions& options, platform::PauseHandler pause,
                               platform::DeviceOpener opener) {
        return app::OpenMachine(options, std::move(pause), std::move(opener), sources);
    };
    return test::RunEmulated(std::move(args), std::move(setUp), std::move(hooks));
}

std::function<void(RemoteUnit&)> InMode(PortMode mode) {
    // The mode is captured by value because the returned function runs after this call has ended,
    // when a reference to the parameter would dangle.
    return [mode](RemoteUnit& unit) { unit.SetMode(mode); };
}

// The ECR writes of one `--mode spp` run on a port found in ECP mode. The mode sits in the top
// three bits: 0x14 >> 5 is 0 (SPP) and 0x75 >> 5 is 3 (ECP). Tests compare the whole list, so a
// missing, repeated or extra write fails them too.
const std::vector<std::uint8_t> kSppThenEcpBack = {0x14, 0x75};

// --- --mode makes the exchange work ---------------------------------------------

TEST(ModeOption, SppMakesTheExchangeWorkOnAPortLeftInAnotherModeAndPutsTheOldModeBack) {
    for (const PortMode left : {PortMode::Ecp, PortMode::Epp, PortMode::Fifo}) {
        SCOPED_TRACE(std::string(platform::PortModeName(left)));
        // The control run: without the option the same port must fail, or the success below would
        // prove nothing about `--mode`.
        const auto plain = test::RunEmulated({"ping"}, InMode(left));
        EXPECT_EQ(plain.status, kExitExchangeFailed) << "control bits 1 and 3 read back";

        const auto set = test::RunEmulated({"--mode", "spp", "ping"}, InMode(left));
        EXPECT_EQ(set.status, kExitSuccess) << set.err;
        // Two writes are one to set the mode and one to restore it. This is an ASSERT because
        // front() on an empty list would be undefined behaviour.
        ASSERT_EQ(set.unit->EcrWrites().size(), 2u);
        EXPECT_EQ(set.unit->EcrWrites().front(), 0x14);
        EXPECT_EQ(set.unit->Mode(), left) << "the old value back";
    }
}

TEST(ModeOption, ClearsAnEppTimeOutAndKeepWritesNothing) {
    // The time-out flag is separate from the mode, so the unit is given both. The run has to end
    // with the flag cleared although the mode itself is put back.
    const auto set = test::RunEmulated({"--mode", "spp", "ping"}, [](RemoteUnit& unit) {
        unit.SetMode(PortMode::Epp);
        unit.SetEppTimeout(true);
    });
    EXPECT_EQ(set.status, kExitSuccess) << set.err;
    EXPECT_FALSE(set.unit->EppTimeout());

    // PS/2 mode does not stop the exchange, so `keep` can succeed here. An empty write list shows
    // that neither a set nor a restore took place, not even one writing back the same value.
    const auto keep = test::RunEmulated({"--mode", "keep", "ping"}, InMode(PortMode::Ps2));
    EXPECT_EQ(keep.status, kExitSuccess) << keep.err;
    EXPECT_TRUE(keep.unit->EcrWrites().empty());
}

// The limit of the option: these control lines cannot be read back because of how they are driven,
// not because of the ECR's mode, so `--mode spp` leaves the ping failing.
TEST(ModeOption, PushPullControlLinesStayUnreadableInSppMode) {
    const auto result = test::RunEmulated({"--mode", "spp", "ping"},
                                          [](RemoteUnit& unit) { unit.SetPushPull(true); });
    EXPECT_EQ(result.status, kExitExchangeFailed);
}

// Each way a run ends: the ECR holds its old value afterwards.
TEST(ModeOption, TheOldValueComesBackAfterSuccessFailureAndAnException) {
    // One way for a run to end. `args` is the command that follows `--mode spp`, `setUp` may be
    // empty, and `pauseThrows` makes the pause hook raise an exception in the middle of the run.
    struct Ending {
        const char* name;
        std::vector<std::string> args;
        std::function<void(RemoteUnit&)> setUp;
        bool pauseThrows;
        int status;
    };
    const std::vector<Ending> endings = {
        {"Success", {"read", "0", "4"}, {}, false, kExitSuccess},
        {"TimeOut",
         {"ping"},
         [](RemoteUnit& u) { u.SetSilentAfterAnswers(0); },
         false,
         kExitExchangeFailed},
        {"WrongAcknowledgement",
         {"read", "0", "4"},
         [](RemoteUnit& u) { u.SetAcknowledgementOverride(0x5A); },
         false,
         kExitExchangeFailed},
        {"Exception", {"read", "0", "4"}, {}, true, kExitInternalError},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Made afresh for each case, so that a throwing pause does not carry over to the next one.
        CliHooks hooks;
        if (ending.pauseThrows) {
            // The pause hook is called from inside the running command, which lets the exception
            // start after the mode was set. The tool has to turn it into kExitInternalError and
            // still restore the ECR.
            hooks.pause = [](std::uint32_t) { throw std::runtime_error("a fault at the pause"); };
        }
        std::vector<std::string> args = {"--mode", "spp"};
        args.insert(args.end(), ending.args.begin(), ending.args.end());
        const auto run = test::RunEmulated(
            args,
            [&](RemoteUnit& unit) {
                // Each case starts from ECP, because kSppThenEcpBack expects 0x75 as the value to
                // come back. The case's own set-up follows and must not change the mode.
                unit.SetMode(PortMode::Ecp);
                // Two cases leave `setUp` empty, and calling an empty std::function throws
                // std::bad_function_call.
                if (ending.setUp) {
                    ending.setUp(unit);
                }
            },
            hooks);
        EXPECT_EQ(run.status, ending.status) << run.err;
        EXPECT_EQ(run.unit->EcrWrites(), kSppThenEcpBack);
    }
}

#ifdef __linux__
// The ECR's writes reach the parent through the report pipe, one byte each.
class ReportedEcr : public platform::PortDecorator {
public:
    // Takes over `inner`; the descriptor `report` is merely used and is not closed here.
    ReportedEcr(std::unique_ptr<platform::Port> inner, int report)
        : PortDecorator(std::move(inner)), report_(report) {}
    // The inner write comes first, so a byte in the pipe means that the ECR write has returned.
    // write(2) has no user-space buffer that a sudden end of the process could lose. Its result is
    // dropped, but a lost byte would show up in the comparison of the report.
    void Write(std::uint16_t address, std::uint8_t value) override {
        PortDecorator::Write(address, value);
        const char byte = static_cast<char>(value);
        (void)::write(report_, &byte, 1);
    }

private:
    int report_;
};

TEST(ModeOption, TheOldValueComesBackWhenASignalEndsTheTool) {
    // The run takes place in a child process, since the signal that ends the tool would otherwise
    // end the test program with it.
    const auto end = test::RunChildToItsEnd([](int report) {
        // Has to come before the run: SIGTERM's default action would end the child at once, with
        // no chance to write the old ECR value back.
        platform::InstallSignalPlan();
        CliHooks hooks;
        hooks.openPort = [report](const app::PortOptions& options, platform::PauseHandler pause,
                                  platform::DeviceOpener opener) {
            auto opened = app::OpenMachine(options, std::move(pause), std::move(opener));
            auto& site = opened.machine->Site();
            // The ECR is wrapped before the tool gets the machine, so the write that sets the mode
            // is reported as well as the one that restores it.
            site.ecr = std::make_unique<ReportedEcr>(std::move(site.ecr), report);
            return opened;
        };
        // raise() signals the calling thread itself, so the signal arrives at a known point inside
        // the command and the test needs no timing.
        hooks.pause = [](std::uint32_t) { std::raise(SIGTERM); };
        test::RunEmulated({"--mode", "spp", "read", "0", "4"}, InMode(PortMode::Ecp), hooks);
        // Reached only if the run returns despite the signal. The extra text then spoils the
        // report, and the comparison below fails.
        test::Report(report, "not ended");
    });
    EXPECT_EQ(end.Signal(), SIGTERM);
    // The same two bytes as kSppThenEcpBack, in the order of writing: SPP set, then the old ECP
    // value.
    EXPECT_EQ(end.report, "\x14\x75");
}
#endif

// --- refusals ----------------------------------------------------------------------

TEST(ModeOption, IsRefusedWhereThePortHasNoEcrOrNoPlaceForOne) {
    // The ECR of a port at 0x378 is looked for at base + 0x402, that is 0x77A. With the ECR taken
    // away that address reads 0xFF, which the refusal quotes.
    app::SiteSources none;
    none.emulated.ecr = false;
    const auto absent = RunOnSite({"--mode", "spp", "ping"}, none);
    EXPECT_EQ(absent.status, kExitPortAccess);
    EXPECT_EQ(absent.err,
              "--mode SPP cannot be set: no ECR at 0x77A: it reads 0xFF: nothing answers there\n");
    EXPECT_TRUE(absent.unit->ReceivedFrames().empty()) << "no exchange";

    // For a base that is not an on-board port's, the tool does not try base + 0x402 (here 0xD412).
    // With no second range listed, it refuses.
    const auto card = test::RunEmulated({"--base", "0xD010", "--mode", "ps2", "ping"});
    EXPECT_EQ(card.status, kExitPortAccess);
    EXPECT_EQ(card.err, "--mode ps2 cannot be set: the port has no ECR (the base 0xD010 is no "
                        "on-board port's and the system lists no second I/O range for it (see "
                        "zembrit-cli ports))\n");

    app::SiteSources listed;
    // With a second range listed, the ECR is at that range's start plus 2: 0xD000 gives 0xD002.
    // The same command that was refused above now works.
    listed.emulated.secondRange = 0xD000;
    const auto second = RunOnSite({"--base", "0xD010", "--mode", "ps2", "ping"}, listed);
    EXPECT_EQ(second.status, kExitSuccess) << "its ECR at 0xD002: " << second.err;
    // PS/2 is 1 in the top three bits (0x34 >> 5), and 0x15 is the SPP value the port started
    // with.
    EXPECT_EQ(second.unit->EcrWrites(), (std::vector<std::uint8_t>{0x34, 0x15}));

    // EPP is a mode the port can be found in, yet not one the option accepts. This is a usage
    // error, unlike the port access failures above.
    const auto bad = test::RunEmulated({"--mode", "epp", "ping"});
    EXPECT_EQ(bad.status, kExitUsage);
    EXPECT_NE(bad.err.find("'epp' is not a port mode (keep, spp or ps2)"), std::string::npos);
}

// --- lines ------------------------------------------------------------------------

// A stand-in /proc with parport0 at 0x378, held by `active`, with `modules`.
class StandInProc {
public:
    StandInProc(const std::string& active, const std::string& modules, bool cups) {
        const auto port = root_ / "sys/dev/parport/parport0";
        // An ofstream does not create folders, so the deepest one is made first. Each stream below
        // is a temporary that closes at the end of its statement, so the files are complete before
        // the tool reads them.
        std::filesystem::create_directories(port / "devices");
        // Decimal and separated by a tab: 888 is 0x378, the base, and 1912 is 0x778, the start of
        // the second range.
        std::ofstream(port / "base-addr") << "888\t1912\n";
        std::ofstream(port / "devices/active") << active << "\n";
        std::ofstream(root_ / "modules") << modules;
        std::filesystem::create_directories(root_ / "412");
        // A process exists in both cases and differs in its name alone, so the tool has to read
        // `comm` to tell whether CUPS runs.
        std::ofstream(root_ / "412/comm") << (cups ? "cupsd\n" : "bash\n");
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    // Must stay declared before `root_`: members are initialised in the order of declaration, and
    // `root_` takes its path from this one.
    test::TempFolder folder_;
    const std::filesystem::path root_ = folder_.Path();
};

struct LinesCase {
    const char* name;
    std::function<void(RemoteUnit&)> setUp;
    bool ecr;
    std::string active, modules;
    bool cups;
    // An empty list leaves just the exit status and the absence of writes to be checked.
    std::vector<std::string> lines; // each a whole line of the output
};

class LinesSite : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesSite, ShowsTheEcrAndWhoHoldsThePortAndWritesNothing) {
    const auto& c = GetParam();
    StandInProc proc(c.active, c.modules, c.cups);
    app::SiteSources sources;
    sources.proc = proc.Root();
    sources.emulated.ecr = c.ecr;
    const auto result = RunOnSite({"lines"}, sources, c.setUp);
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    for (const auto& line : c.lines) {
        // The line feeds on both sides make this a match of a whole line, so text added before or
        // after an expected line fails. The very first line of the output can never match.
        EXPECT_NE(result.out.find("\n" + line + "\n"), std::string::npos) << line << " in:\n"
                                                                          << result.out;
    }
    EXPECT_EQ(result.unit->RegisterWrites(), 0u);
    EXPECT_TRUE(result.unit->EcrWrites().empty());
}

const std::string kProcHolder = "/sys/dev/parport/parport0/devices/active";

// The four ECR values differ only in the top three bits: 0x15 is SPP (0), 0x35 is PS/2 (1), 0x95
// is EPP (4). The notes about holders are not among the expected lines here; LinesSiteNotes checks
// them.
INSTANTIATE_TEST_SUITE_P(
    Sites, LinesSite,
    ::testing::Values(
        LinesCase{"SppNobodyHolds",
                  {},
                  true,
                  "none",
                  "",
                  false,
                  {"ECR 0x77A  0x15  mode SPP (base + 0x402)"}},
        LinesCase{"EppWithTimeOut",
                  [](RemoteUnit& u) {
                      u.SetMode(PortMode::Epp);
                      u.SetEppTimeout(true);
                  },
                  true,
                  "none",
                  "",
                  false,
                  {"ECR 0x77A  0x95  mode EPP, EPP time-out (status bit 0) set (base + 0x402)"}},
        LinesCase{"NoEcr",
                  {},
                  false,
                  "none",
                  "",
                  false,
                  {"no ECR at 0x77A: it reads 0xFF: nothing answers there (base + 0x402)"}},
        LinesCase{"LpHolds",
                  InMode(PortMode::Ps2),
                  true,
                  "lp",
                  "lp 20480 0 - Live 0x0\n",
                  false,
                  {"ECR 0x77A  0x35  mode PS/2 (base + 0x402)"}},
        LinesCase{"PpdevAndCups", {}, true, "ppdev", "ppdev 24576 0 - Live 0x0\n", true, {}}),
    zembrit::test::CaseName{});

#ifndef _WIN32 // Windows tells of no holder
TEST(LinesSiteNotes, NameTheHolderAndWhatToDo) {
    StandInProc lp("lp", "lp 20480 0 - Live 0x0\nparport_pc 53248 1 - Live 0x0\n", true);
    app::SiteSources sources;
    sources.proc = lp.Root();
    // Equals the 1912 that StandInProc writes as the second number of base-addr, which ties the
    // emulated port to parport0.
    sources.emulated.secondRange = 0x778; // listed as parport0
    const auto result = RunOnSite({"lines"}, sources);
    const std::string file = (lp.Root() / "sys/dev/parport/parport0/devices/active").string();
    EXPECT_NE(result.out.find("The lp driver holds parport0 (" + file +
                              "): unload it with `sudo modprobe -r lp` while you use the port\n"),
              std::string::npos)
        << result.out;
    // The driver is both loaded and the holder here. The note on the holder already says what to
    // do, so the one on the loaded module must not follow it.
    EXPECT_EQ(result.out.find("The lp driver is loaded"), std::string::npos) << "said once";
    EXPECT_NE(result.out.find("CUPS runs (cupsd)"), std::string::npos) << result.out;

    // The other way round: lp is loaded but ppdev holds the port, so both notes are due. No
    // process is named cupsd, so the one on CUPS is not.
    StandInProc ppdev("ppdev", "lp 20480 0 - Live 0x0\n", false);
    sources.proc = ppdev.Root();
    const auto other = RunOnSite({"lines"}, sources);
    EXPECT_NE(other.out.find("Another program holds parport0 through ppdev"), std::string::npos)
        << other.out;
    EXPECT_NE(other.out.find("The lp driver is loaded"), std::string::npos) << other.out;
    EXPECT_EQ(other.out.find("CUPS"), std::string::npos) << other.out;
}
#endif

// --- the likely causes of a time-out -------------------------------------------------

struct CauseCase {
    const char* name;
    TimeoutFacts facts;
    std::string expected;
};

class Causes : public ::testing::TestWithParam<CauseCase> {};

TEST_P(Causes, AreListedMostLikelyFirst) {
    // The full text is compared, so the numbering, the order and the separators are part of what
    // the tool promises.
    EXPECT_EQ(LikelyCausesText(GetParam().facts), GetParam().expected);
}

// Judges `value` as read at 0x77A, with the other arguments the same for each case. The cause
// quotes this address and not one worked out from the base, which is why AllInOrder names 0x77A
// beside the base 0xD010.
platform::EcrReading Ecr(std::uint8_t value) {
    return platform::JudgeEcr(0x77A, value, 0x07, 0xCC);
}

const std::string kHead = "likely causes, most likely first: ";

// The facts are, in order, the base, the ECR reading, the notes on holders, whether the base is
// missing from the system's list, and the status byte. The remote unit comes last in each text, so
// a case with no other cause numbers it 1. The status lines are bits 3 to 7: in 0xFC all five are
// 1, in 0x07 all are 0 and no remark is added.
INSTANTIATE_TEST_SUITE_P(
    Facts, Causes,
    ::testing::Values(
        CauseCase{"NothingKnown",
                  {0x378, {}, {}, false, 0x07},
                  kHead + "1. the remote unit not answering"},
        CauseCase{"SppIsNoCause",
                  {0x378, Ecr(0x15), {}, false, 0x07},
                  kHead + "1. the remote unit not answering"},
        CauseCase{"AnUntrustedEcrIsNoCause",
                  {0x378, Ecr(0xFF), {}, false, 0x07},
                  kHead + "1. the remote unit not answering"},
        CauseCase{"EcpMode",
                  {0x378, Ecr(0x75), {}, false, 0x07},
                  kHead + "1. the port is in ECP mode (ECR 0x77A reads 0x75): try --mode spp; "
                          "2. the remote unit not answering"},
        CauseCase{"Ps2Mode",
                  {0x378, Ecr(0x35), {}, false, 0x07},
                  kHead + "1. the port is in PS/2 mode (ECR 0x77A reads 0x35): try --mode spp; "
                          "2. the remote unit not answering"},
        CauseCase{"AllInOrder",
                  {0xD010,
                   Ecr(0x95),
                   {{"lp holds parport1", ""}, {"CUPS may probe the port", ""}},
                   true,
                   0x7F},
                  kHead + "1. the port is in EPP mode (ECR 0x77A reads 0x95): try --mode spp; "
                          "2. lp holds parport1; 3. CUPS may probe the port; 4. a port on a card "
                          "read at the wrong base: the system lists no port at 0xD010 (see "
                          "zembrit-cli ports); 5. the remote unit not answering (status reads "
                          "0x7F, as with nothing attached: is the cable loose, the unit off?)"},
        CauseCase{"NothingAttached",
                  {0x378, {}, {}, false, 0xFF},
                  kHead + "1. the remote unit not answering (status reads 0xFF, as with nothing "
                          "attached: is the cable loose, the unit off?)"},
        CauseCase{"EveryStatusLineHigh",
                  {0x378, {}, {}, false, 0xFC},
                  kHead + "1. the remote unit not answering (every status line reads 1)"}),
    zembrit::test::CaseName{});

#ifndef _WIN32
// -v routes the facts of the run: the emulated port left in ECP mode, lp
// holding it.
TEST(VerboseCauses, FollowTheWaitsLine) {
    StandInProc proc("lp", "", false);
    app::SiteSources sources;
    sources.proc = proc.Root();
    // Moves the ECR to 0xE000 + 2, so the address in the message shows that the diagnosis uses the
    // ECR actually found and not 0x77A.
    sources.emulated.secondRange = 0xE000;
    const auto run = RunOnSite({"-v", "ping"}, sources, InMode(PortMode::Ecp));
    EXPECT_EQ(run.status, kExitExchangeFailed);
    EXPECT_EQ(run.err, "Error waiting for port response\n"
                       "while waiting at synchronising: control 0x37A bit 3 still 0 after 800000 "
                       "reads (last 0x00)\n"
                       "likely causes, most likely first: 1. the port is in ECP mode (ECR 0xE002 "
                       "reads 0x75): try --mode spp; 2. lp holds parport0; 3. the remote unit not "
                       "answering\n");
    // Without `--mode` the ECR is read for the diagnosis and nothing more; advice to change the
    // mode must not change it.
    EXPECT_TRUE(run.unit->EcrWrites().empty()) << "nothing written";
}
#endif

} // namespace
} // namespace zembrit::cli
