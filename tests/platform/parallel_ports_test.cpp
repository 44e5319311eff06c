// The parallel ports the system lists, read from a stand-in /proc: the
// sysctl folders that every user may read, /proc/ioports as root and as
// others see it, and the two together.
#include "platform/parallel_ports.h"
#include "tests/support/case_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace zembrit::platform {
namespace {

using zembrit::test::PrintTo;

namespace fs = std::filesystem;

struct ProcCase {
    const char* name;
    std::map<std::string, std::string> baseAddr; // parport folder -> base-addr
    std::string ioports;                         // empty: no such file
    std::vector<ParallelPort> expected;
};

class ParallelPortList : public ::testing::TestWithParam<ProcCase> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        proc_ =
            fs::temp_directory_path() / ("zembrit-proc-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::hash<std::string>{}(info->name())));
        fs::remove_all(proc_);
        fs::create_directories(proc_);
    }
    void TearDown() override { fs::remove_all(proc_); }
    fs::path proc_;
};

TEST_P(ParallelPortList, ReadsBothSources) {
    const auto& c = GetParam();
    for (const auto& [name, text] : c.baseAddr) {
        const auto folder = proc_ / "sys" / "dev" / "parport" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "base-addr") << text;
    }
    // The kernel's own folder beside the ports, without base-addr.
    fs::create_directories(proc_ / "sys" / "dev" / "parport" / "default");
    if (!c.ioports.empty()) {
        std::ofstream(proc_ / "ioports") << c.ioports;
    }
    EXPECT_EQ(ListParallelPorts(proc_), c.expected);
}

const std::string kIoportsAsRoot = "0000-0cf7 : PCI Bus 0000:00\n"
                                   "  0060-0060 : keyboard\n"
                                   "  0378-037a : parport0\n"
                                   "  0778-077a : parport0\n"
                                   "d000-dfff : PCI Bus 0000:02\n"
                                   "  d010-d017 : parport1\n";
const std::string kIoportsAsUser = "0000-0000 : PCI Bus 0000:00\n"
                                   "  0000-0000 : keyboard\n"
                                   "  0000-0000 : parport0\n"
                                   "  0000-0000 : parport0\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, ParallelPortList,
    ::testing::Values(ProcCase{"Nothing", {}, "", {}},
                      ProcCase{"SysctlOnly",
                               {{"parport0", "888\t1912\n"}, {"parport1", "53264\t0\n"}},
                               "",
                               {{0x378, 0x37A, "parport0"}, {0xD010, 0xD012, "parport1"}}},
                      ProcCase{"IoportsAsRootGiveTheEnds",
                               {{"parport0", "888\t1912\n"}, {"parport1", "53264\t0\n"}},
                               kIoportsAsRoot,
                               {{0x378, 0x37A, "parport0"}, {0xD010, 0xD017, "parport1"}}},
                      ProcCase{"IoportsAsAUserShowNoAddresses",
                               {{"parport0", "888\t1912\n"}},
                               kIoportsAsUser,
                               {{0x378, 0x37A, "parport0"}}},
                      ProcCase{"IoportsAloneTakeTheFirstRangeOfAName",
                               {},
                               kIoportsAsRoot,
                               {{0x378, 0x37A, "parport0"}, {0xD010, 0xD017, "parport1"}}},
                      ProcCase{"ABaseWhoseRegistersDoNotFitIsLeftOut",
                               {{"parport0", "65534\t0\n"}, {"parport1", "not a number\n"}},
                               "",
                               {}},
                      ProcCase{"OneBaseListedOnce",
                               {{"parport0", "888\t0\n"}},
                               "  0378-037f : parport_pc\n",
                               {{0x378, 0x37A, "parport0"}}}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit::platform
