// The parallel ports the system lists, read from a stand-in /proc: the
// sysctl folders that every user may read, /proc/ioports as root and as
// others see it, and the two together. And from Windows' Ports device class
// as recorded: port names and allocated I/O resources, the bytes built by
// the documented IO_DES layout.
#include "platform/discovery/io_resource.h"
#include "platform/discovery/parallel_ports.h"
#include "tests/support/case_table.h"
#include "tests/support/temp_folder.h"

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
    // Each entry gives first address, last address, name and, where one is expected, the base of a
    // second range; an entry without the fourth value expects ParallelPort's default there.
    std::vector<ParallelPort> expected;
};

class ParallelPortList : public ::testing::TestWithParam<ProcCase> {
protected:
    // Must stay above proc_, which is initialized from it: members are constructed in declaration
    // order, so swapping the two would call Path() on a folder not yet constructed.
    test::TempFolder folder_;
    const fs::path proc_ = folder_.Path();
};

TEST_P(ParallelPortList, ReadsBothSources) {
    const auto& c = GetParam();
    for (const auto& [name, text] : c.baseAddr) {
        const auto folder = proc_ / "sys" / "dev" / "parport" / name;
        fs::create_directories(folder);
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before ParallelPortsInProc reads it.
        std::ofstream(folder / "base-addr") << text;
    }
    // The kernel's own folder beside the ports, without base-addr.
    fs::create_directories(proc_ / "sys" / "dev" / "parport" / "default");
    if (!c.ioports.empty()) {
        std::ofstream(proc_ / "ioports") << c.ioports;
    }
    EXPECT_EQ(ParallelPortsInProc(proc_), c.expected);
}

// Holds parport0 twice, so a reader has to choose between 0x378 and 0x778, and nests the ports
// under bus ranges that must not be listed themselves.
const std::string kIoportsAsRoot = "0000-0cf7 : PCI Bus 0000:00\n"
                                   "  0060-0060 : keyboard\n"
                                   "  0378-037a : parport0\n"
                                   "  0778-077a : parport0\n"
                                   "d000-dfff : PCI Bus 0000:02\n"
                                   "  d010-d017 : parport1\n";
// Without root the names remain but the addresses read as zero. Taken literally, these lines would
// list a port at address 0 or pull the end of parport0 down to 0.
const std::string kIoportsAsUser = "0000-0000 : PCI Bus 0000:00\n"
                                   "  0000-0000 : keyboard\n"
                                   "  0000-0000 : parport0\n"
                                   "  0000-0000 : parport0\n";

// base-addr is decimal: "888\t1912" is 0x378 with a second range at 0x778, and a second number of
// 0 means none. On its own it gives no end, so three registers are assumed: 53264 is 0xD010 and
// ends at 0xD012, until ioports as root names parport1 up to 0xD017. A base of 65534 (0xFFFE)
// would need 0x10000 as its third register, so it is dropped. In OneBaseListedOnce the ioports
// line has the same base under another name: the sysctl entry stays, with its own end 0x37A.
INSTANTIATE_TEST_SUITE_P(
    Sources, ParallelPortList,
    ::testing::Values(ProcCase{"Nothing", {}, "", {}},
                      ProcCase{"SysctlOnly",
                               {{"parport0", "888\t1912\n"}, {"parport1", "53264\t0\n"}},
                               "",
                               {{0x378, 0x37A, "parport0", 0x778}, {0xD010, 0xD012, "parport1"}}},
                      ProcCase{"IoportsAsRootGiveTheEnds",
                               {{"parport0", "888\t1912\n"}, {"parport1", "53264\t0\n"}},
                               kIoportsAsRoot,
                               {{0x378, 0x37A, "parport0", 0x778}, {0xD010, 0xD017, "parport1"}}},
                      ProcCase{"IoportsAsAUserShowNoAddresses",
                               {{"parport0", "888\t1912\n"}},
                               kIoportsAsUser,
                               {{0x378, 0x37A, "parport0", 0x778}}},
                      ProcCase{
                          "ACardsSecondRange",
                          {{"parport2", "57360\t57344\n"}, {"parport3", "49152\n"}},
                          "",
                          {{0xC000, 0xC002, "parport3"}, {0xE010, 0xE012, "parport2", 0xE000}}},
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

// --- Windows' Ports class ----------------------------------------------------------

void PutLittleEndian(std::vector<std::uint8_t>& data, std::uint64_t value, std::size_t size) {
    // Lowest byte first: 0x378 in four bytes becomes 78 03 00 00. Bits above `size` bytes are
    // dropped, and `size` must not exceed 8, as shifting a 64-bit value by 64 or more is
    // undefined.
    for (std::size_t i = 0; i < size; ++i) {
        data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The bytes of an allocated I/O resource: IO_DES packed to one byte
// (IOD_Count, IOD_Type, IOD_Alloc_Base, IOD_Alloc_End, IOD_DesFlags), then
// `ranges` IO_RANGE entries of 40 bytes (IOR_Align, IOR_nPorts, IOR_Min,
// IOR_Max, IOR_RangeFlags, IOR_Alias), filled with what a device might ask.
std::vector<std::uint8_t> IoDes(std::uint64_t base, std::uint64_t end, std::uint32_t ranges = 0) {
    std::vector<std::uint8_t> data;
    // The calls append in field order without padding, 4 + 4 + 8 + 8 + 4 = 28 bytes for the
    // header, so neither their order nor their sizes can change alone.
    PutLittleEndian(data, ranges, 4);
    PutLittleEndian(data, 1, 4); // IOType_Range
    PutLittleEndian(data, base, 8);
    PutLittleEndian(data, end, 8);
    PutLittleEndian(data, 0x11, 4); // fIOD_IO | fIOD_10_BIT_DECODE
    for (std::uint32_t i = 0; i < ranges; ++i) {
        // Each entry adds 8 + 4 + 8 + 8 + 4 + 8 = 40 bytes. Its limits 0x100 and 0xFFFF differ
        // from the base and end the test passes, so a reader taking its range from here instead of
        // the header would be noticed.
        PutLittleEndian(data, 0xFFFFFFFFFFFFFFF8ull, 8);
        PutLittleEndian(data, 8, 4);
        PutLittleEndian(data, 0x100, 8);
        PutLittleEndian(data, 0xFFFF, 8);
        PutLittleEndian(data, 0, 4);
        PutLittleEndian(data, 0, 8);
    }
    return data;
}

TEST(IoResource, ReadsTheAllocatedRangeOfTheHeader) {
    // Ties the hand-built bytes to the size the reader expects; if this fails, the checks below
    // say little about ReadIoResource.
    EXPECT_EQ(IoDes(0x378, 0x37F).size(), kIoResourceHeaderSize);
    EXPECT_EQ(ReadIoResource(IoDes(0x378, 0x37F)), (IoRange{0x378, 0x37F}));
    EXPECT_EQ(ReadIoResource(IoDes(0xD010, 0xD017, 2)), (IoRange{0xD010, 0xD017}))
        << "ranges after the header are not read";
    // Cut to 32 bits these would be 0x378 and 0x37F, a plausible port, so the mistake would
    // otherwise go unseen.
    EXPECT_EQ(ReadIoResource(IoDes(0x1'0000'0378, 0x1'0000'037F)),
              (IoRange{0x1'0000'0378, 0x1'0000'037F}))
        << "all eight bytes of each";
    auto cut = IoDes(0x378, 0x37F);
    cut.pop_back();
    EXPECT_EQ(ReadIoResource(cut), std::nullopt) << "one byte short of the header";
    EXPECT_EQ(ReadIoResource({}), std::nullopt);
    EXPECT_EQ(ReadIoResource(IoDes(0x37F, 0x378)), std::nullopt) << "end before base";
}

struct ClassCase {
    const char* name;
    std::vector<PortsClassDevice> devices;
    std::vector<ParallelPort> expected;
};

class PortsClass : public ::testing::TestWithParam<ClassCase> {};

// The devices carry raw resource bytes, so decoding, choice by name, choice of range and sorting
// are all tested in one call.
TEST_P(PortsClass, ListsTheParallelOnesByTheirFirstRange) {
    EXPECT_EQ(ParallelPortsOf(GetParam().devices), GetParam().expected);
}

// Takes the data by value, so the caller's bytes stay whole. For a resource without ranges only
// the last byte of the flags goes: base and end are still complete, yet the resource must be
// refused.
auto Cut(std::vector<std::uint8_t> data) {
    data.resize(kIoResourceHeaderSize - 1);
    return data;
}

// The first usable range gives the port, and the one after it the second base. For LPT2, 0x3BC to
// 0x3BD holds two addresses, too few for three registers, so 0x278 becomes the port and the
// skipped range is not kept as a second base. An end of 0x10007 is cut to 0xFFFF, which leaves
// eight addresses from 0xFFF8, while a base above 0xFFFF drops the range. LPT needs a number after
// it, in any case of letters, and the name is listed as spelled. Of two devices at 0x378 the
// first, LPT1, stays.
INSTANTIATE_TEST_SUITE_P(
    Recorded, PortsClass,
    ::testing::Values(
        ClassCase{"OnBoardWithItsUpperBlock",
                  {{"LPT1", {IoDes(0x378, 0x37F), IoDes(0x778, 0x77B)}}},
                  {{0x378, 0x37F, "LPT1", 0x778}}},
        ClassCase{"PcieCardBesideOnBoardAndSerial",
                  {{"COM1", {IoDes(0x3F8, 0x3FF)}},
                   {"LPT3", {IoDes(0xD010, 0xD017), IoDes(0xD000, 0xD003)}},
                   {"LPT1", {IoDes(0x378, 0x37F)}}},
                  {{0x378, 0x37F, "LPT1"}, {0xD010, 0xD017, "LPT3", 0xD000}}},
        ClassCase{"NamesOfAnyCase", {{"lpt2", {IoDes(0x278, 0x27F)}}}, {{0x278, 0x27F, "lpt2"}}},
        ClassCase{"NotParallel",
                  {{"COM3", {IoDes(0x378, 0x37F)}},
                   {"LPT", {IoDes(0x278, 0x27F)}},
                   {"PRN", {IoDes(0x3BC, 0x3BF)}}},
                  {}},
        ClassCase{"NoAllocatedRange", {{"LPT1", {}}}, {}},
        ClassCase{"FirstRangeTooSmallForThreeRegisters",
                  {{"LPT2", {IoDes(0x3BC, 0x3BD), IoDes(0x278, 0x27A)}}},
                  {{0x278, 0x27A, "LPT2"}}},
        ClassCase{"RangesThatDoNotFit",
                  {{"LPT1", {IoDes(0xFFFE, 0xFFFF)}},
                   {"LPT2", {IoDes(0x1'0000'0378, 0x1'0000'037F)}},
                   {"LPT3", {Cut(IoDes(0x278, 0x27F))}}},
                  {}},
        ClassCase{"EndPastTheLastAddressIsCut",
                  {{"LPT4", {IoDes(0xFFF8, 0x1'0007)}}},
                  {{0xFFF8, 0xFFFF, "LPT4"}}},
        ClassCase{"OneBaseListedOnce",
                  {{"LPT1", {IoDes(0x378, 0x37F)}}, {"LPT5", {IoDes(0x378, 0x37A)}}},
                  {{0x378, 0x37F, "LPT1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zembrit::platform
