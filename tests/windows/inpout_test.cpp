// The InpOut backend against stand-ins for InpOut's DLL (tests/windows/inpout):
// where the DLL is taken from, the exchange through it, and zembrit-cli run
// as a user runs it, from a folder of its own, with the working DLL, with
// none (one only in the current folder and on the PATH does not count), with
// one lacking a function and with one whose driver is closed.
#include "app/exit_status.h"
#include "platform/backends/inpout_dll.h"
#include "platform/backends/inpout_port.h"
#include "platform/exception.h"
#include "platform/windows/windows_text.h"
#include "remote/talk64.h"
#include "tests/support/case_table.h"
#include "tests/support/read_file.h"
#include "tests/windows/inpout_tool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrit {
namespace {

namespace fs = std::filesystem;

using test::PrintTo;

std::wstring Lower(std::wstring text) {
    for (auto& ch : text) {
        ch = static_cast<wchar_t>(std::towlower(ch));
    }
    return text;
}

const std::wstring& kDll = test::InpOutDllName();

// The stand-in beside this test program is taken from the program's folder,
// with the search flags and by its full path as on systems without them.
TEST(InpOutDll, IsTakenFromTheProgramsFolderWithOrWithoutTheSearchFlags) {
    for (const bool withoutFlags : {false, true}) {
        SCOPED_TRACE(withoutFlags);
        platform::inpout_dll::ActWithoutSearchFlags(withoutFlags);
        const auto dll = platform::inpout_dll::Load();
        platform::inpout_dll::ActWithoutSearchFlags(false);
        ASSERT_EQ(dll.refused, "");
        ASSERT_NE(dll.module, nullptr);
        EXPECT_EQ(Lower(platform::inpout_dll::ModulePath(dll.module)),
                  Lower(platform::inpout_dll::ProgramFolder() + L"\\" + kDll));
        FreeLibrary(dll.module);
    }
}

TEST(InpOutPort, ExchangesWithTheUnitBehindTheDllAtItsBase) {
    SetEnvironmentVariableA("ZEMBRIT_INPOUT_STAND_IN_BASE", "0xD010");
    platform::InpOutPort port(0xD010);
    ASSERT_TRUE(port.Usable()) << port.Error();
    TTalk64 link(port);
    EXPECT_NO_THROW(link.Synchronize());
    EXPECT_EQ(port.Read(0xD010), 0x55) << "the data register after the synchronising exchange";
    try {
        port.Read(0x378);
        ADD_FAILURE() << "an address outside the three registers was read";
    } catch (const EPortAccess& e) {
        EXPECT_NE(e.Message().find("0xD010-0xD012"), std::string::npos) << e.Message();
    }
}

// --- zembrit-cli from a folder of its own -----------------------------------------

using test::InpOutTool;
using test::Outcome;
using test::ReadFile;

TEST_F(InpOutTool, ReadsTheUnitThroughTheDllWithATrace) {
    Place(ZEMBRIT_INPOUT_STAND_IN, Program());
    const fs::path trace = root_ / "trace.txt";
    const Outcome run = Start(
        L"--port inpout --base 0xD010 --trace \"" + trace.wstring() + L"\" read 0 16", "0xD010");
    EXPECT_EQ(run.status, static_cast<DWORD>(kExitSuccess)) << run.err;
    EXPECT_NE(run.out.find("000000  5A 45 4D 42 52 49 54 20 45 4D 55 4C 41 54 45 44  ZEMBRIT "
                           "EMULATED"),
              std::string::npos)
        << run.out;
    const std::string lines = ReadFile(trace);
    EXPECT_EQ(lines.rfind("# synchronising\nW d010 00\nW d012 04\n", 0), 0u) << lines;
    EXPECT_NE(lines.find("# data byte 16 of 16"), std::string::npos) << lines;
}

struct RefusalCase {
    const char* name;
    const char* built; // the DLL in the program's folder, or null for none
    std::vector<std::string> says;
};

class InpOutRefusal : public InpOutTool, public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal ends the tool with the port-access status before any
// register is touched (the faulty stand-ins end the process if one is): the
// facts with the DLL and where it was looked for, then the way out.
TEST_P(InpOutRefusal, EndsWithThePortAccessStatusBeforeAnyRegisterIsTouched) {
    const auto& c = GetParam();
    if (c.built != nullptr) {
        Place(c.built, Program());
    }
    Place(ZEMBRIT_INPOUT_STAND_IN, Current()); // never taken from here
    Place(ZEMBRIT_INPOUT_STAND_IN, OnPath());  // nor from here
    const Outcome run = Start(L"--port inpout read 0 16");
    EXPECT_EQ(run.status, static_cast<DWORD>(kExitPortAccess)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("No access to the I/O ports 0x378-0x37A (" +
                                std::string(platform::kInpOutDll) + "): ",
                            0),
              0u)
        << run.err;
    for (std::string part : c.says) {
        const auto at = part.find("PROGRAM");
        if (at != std::string::npos) {
            part.replace(at, 7, ProgramFolderText());
        }
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in: " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dlls, InpOutRefusal,
    ::testing::Values(
        RefusalCase{"NoDll",
                    nullptr,
                    {"not found in the program's folder PROGRAM nor in the system folder ",
                     "; install InpOut: put its", "next to the program", "`--port emulated`"}},
        RefusalCase{"DllWithoutDriverQuery",
                    ZEMBRIT_INPOUT_WITHOUT_DRIVER_QUERY,
                    {"PROGRAM\\", " lacks the function IsInpOutDriverOpen: it is not InpOut's DLL",
                     "; install InpOut"}},
        RefusalCase{"DriverClosed",
                    ZEMBRIT_INPOUT_DRIVER_CLOSED,
                    {"InpOut's driver is not open (IsInpOutDriverOpen of PROGRAM\\",
                     "; run InpOut's installer as administrator once"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zembrit
