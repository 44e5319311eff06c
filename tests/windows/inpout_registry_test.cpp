// zembrit-cli refused by InpOut's closed driver (a stand-in DLL whose
// IsInpOutDriverOpen answers no), with Windows' registry set as a user's
// Windows may have it: Memory Integrity, the vulnerable-driver blocklist and
// InpOut's service, each on its own and together. The refusal keeps its
// first part and adds what the registry shows, then the way out that fits.
//
// These tests write HKEY_LOCAL_MACHINE of the Wine prefix they run in, and
// put back what they found; they run alone (RUN_SERIAL), so that no other
// test reads the values they set.
#include "app/exit_status.h"
#include "app/port_advice.h"
#include "platform/backends/inpout_port.h"
#include "platform/discovery/port_access_findings.h"
#include "platform/discovery/windows_port_access.h"
#include "platform/windows/windows_text.h"
#include "tests/support/case_table.h"
#include "tests/windows/inpout_tool.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zembrit {
namespace {

using zembrit::test::PrintTo;

constexpr REGSAM kView = KEY_WOW64_64KEY;

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// One DWORD under HKEY_LOCAL_MACHINE, set to `number` or removed (nullopt)
// for the life of this object; then what was there is put back, and the
// keys it had to create are removed again.
class ScopedRegistryNumber {
public:
    ScopedRegistryNumber(const std::string& key, const char* value, std::optional<DWORD> number)
        : key_(Wide(key)), value_(Wide(value)) {
        Create();
        HKEY opened = Open();
        DWORD type = 0, data = 0, size = sizeof data;
        if (RegQueryValueExW(opened, value_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data),
                             &size) == ERROR_SUCCESS) {
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << key;
            before_ = data;
        }
        Put(opened, number);
        RegCloseKey(opened);
    }
    ~ScopedRegistryNumber() {
        HKEY opened = Open();
        Put(opened, before_);
        RegCloseKey(opened);
        for (auto key = created_.rbegin(); key != created_.rend(); ++key) {
            EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key->c_str(), kView, 0), ERROR_SUCCESS);
        }
    }
    ScopedRegistryNumber(const ScopedRegistryNumber&) = delete;
    ScopedRegistryNumber& operator=(const ScopedRegistryNumber&) = delete;

private:
    // Creates the key one level at a time, noting each level it made.
    void Create() {
        std::size_t end = 0;
        while (end != std::wstring::npos) {
            end = key_.find(L'\\', end + 1);
            const std::wstring level = key_.substr(0, end);
            HKEY made = nullptr;
            DWORD disposition = 0;
            ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, level.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS | kView, nullptr, &made, &disposition),
                      ERROR_SUCCESS);
            RegCloseKey(made);
            if (disposition == REG_CREATED_NEW_KEY) {
                created_.push_back(level);
            }
        }
    }
    HKEY Open() const {
        HKEY opened = nullptr;
        EXPECT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_ALL_ACCESS | kView, &opened),
            ERROR_SUCCESS);
        return opened;
    }
    void Put(HKEY opened, std::optional<DWORD> number) const {
        if (number) {
            const DWORD data = *number;
            EXPECT_EQ(RegSetValueExW(opened, value_.c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&data), sizeof data),
                      ERROR_SUCCESS);
        } else {
            const LONG removed = RegDeleteValueW(opened, value_.c_str());
            EXPECT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) << removed;
        }
    }

    std::wstring key_, value_;
    std::optional<DWORD> before_;
    std::vector<std::wstring> created_;
};

platform::RegistryNumber Read(std::optional<DWORD> number) {
    platform::RegistryNumber read;
    if (number) {
        read.kind = platform::RegistryNumber::Kind::Number;
        read.value = *number;
    }
    return read;
}

struct RegistryCase {
    const char* name;
    std::optional<DWORD> memoryIntegrity, driverBlocklist, serviceStart; // nullopt: absent
    const char* says; // a part of what the refusal adds
    PortRefusal refusal;
};

class InpOutRegistry : public test::InpOutTool,
                       public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(InpOutRegistry, TheRefusalSaysWhatTheRegistryShowsAndTheWayOut) {
    const auto& c = GetParam();
    ASSERT_TRUE(platform::kInpOutDll == std::string("inpoutx64.dll"))
        << "these tests run as a 64-bit program, whose system is 64-bit Windows";
    const std::string service =
        std::string(platform::kServicesKey) + "\\" + platform::InpOutServiceName(true);
    ScopedRegistryNumber integrity(platform::kMemoryIntegrityKey, platform::kMemoryIntegrityValue,
                                   c.memoryIntegrity);
    ScopedRegistryNumber blocklist(platform::kDriverBlocklistKey, platform::kDriverBlocklistValue,
                                   c.driverBlocklist);
    ScopedRegistryNumber start(service, platform::kServiceStartValue, c.serviceStart);

    Place(ZEMBRIT_INPOUT_DRIVER_CLOSED, Program());
    const test::Outcome run = Start(L"--port inpout read 0 16");

    EXPECT_EQ(run.status, static_cast<DWORD>(kExitPortAccess)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("No access to the I/O ports 0x378-0x37A (inpoutx64.dll): InpOut's "
                            "driver is not open (IsInpOutDriverOpen of " +
                                ProgramFolderText() + "\\",
                            0),
              0u)
        << "the first part as before: " << run.err;
    const platform::WindowsPortAccess shown{true, Read(c.memoryIntegrity), Read(c.driverBlocklist),
                                            Read(c.serviceStart)};
    const platform::Findings findings = platform::InpOutDriverFindings(shown);
    ASSERT_EQ(findings.refusal, c.refusal);
    const std::string tail =
        " answered no)" + findings.text + app::PortAccessAdvice(c.refusal, app::FrontEnd::Tool);
    std::string line = run.err;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    EXPECT_TRUE(line.ends_with(tail)) << "ends with: " << tail << "\nbut is: " << line;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << " in: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, InpOutRegistry,
    ::testing::Values(
        RegistryCase{"NothingSetAndNoService", std::nullopt, std::nullopt, std::nullopt,
                     "InpOut's service inpoutx64 missing", PortRefusal::InpOutDriverClosed},
        RegistryCase{"ServiceInstalledAndBothOff", 0, 0, 3,
                     "neither Memory Integrity nor the vulnerable-driver blocklist on and "
                     "InpOut's service inpoutx64 installed",
                     PortRefusal::InpOutDriverClosed},
        RegistryCase{"MemoryIntegrityOn", 1, std::nullopt, 3, "Memory Integrity on (",
                     PortRefusal::InpOutDriverKeptOut},
        RegistryCase{"BlocklistOn", 0, 1, 3, "the vulnerable-driver blocklist on (",
                     PortRefusal::InpOutDriverKeptOut},
        RegistryCase{"ServiceDisabled", std::nullopt, std::nullopt, 4,
                     "InpOut's service inpoutx64 disabled", PortRefusal::InpOutDriverKeptOut},
        RegistryCase{"AllThree", 1, 1, 4,
                     "Memory Integrity on (it keeps drivers such as InpOut's from loading",
                     PortRefusal::InpOutDriverKeptOut}),
    zembrit::test::CaseName{});

} // namespace
} // namespace zembrit
