// What a Windows system shows about the drivers that could give this program
// its ports: whether it is 64-bit Windows, and three places of its registry.
//
//   Memory Integrity (HVCI)    HKLM\SYSTEM\CurrentControlSet\Control\DeviceGuard
//                              \Scenarios\HypervisorEnforcedCodeIntegrity,
//                              DWORD Enabled: 1 = on
//   the vulnerable-driver      HKLM\SYSTEM\CurrentControlSet\Control\CI\Config,
//   blocklist                  DWORD VulnerableDriverBlocklistEnable: 1 = on
//   InpOut's service           HKLM\SYSTEM\CurrentControlSet\Services\inpoutx64 on
//                              64-bit Windows, ...\inpout32 on 32-bit Windows (the
//                              driver InpOut installs follows the system, not the
//                              program), DWORD Start: 4 = disabled; no key = not
//                              installed
//
// The registry is read in its 64-bit view (KEY_WOW64_64KEY), so that a 32-bit
// program on 64-bit Windows sees what the system itself sees. The reading
// lives in port_access_registry_windows.cpp (Windows only); what it means is
// worded by platform/discovery/port_access_findings.h, on every system.
#pragma once

#include <cstdint>
#include <string>

namespace zembrit::platform {

// The keys under HKEY_LOCAL_MACHINE and their values.
inline constexpr char kMemoryIntegrityKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\DeviceGuard\\Scenarios\\HypervisorEnforcedCodeIntegrity";
inline constexpr char kMemoryIntegrityValue[] = "Enabled";
inline constexpr char kDriverBlocklistKey[] = "SYSTEM\\CurrentControlSet\\Control\\CI\\Config";
inline constexpr char kDriverBlocklistValue[] = "VulnerableDriverBlocklistEnable";
inline constexpr char kServicesKey[] = "SYSTEM\\CurrentControlSet\\Services";
inline constexpr char kServiceStartValue[] = "Start";

// A service's Start value that disables it.
inline constexpr std::uint32_t kServiceDisabled = 4;

// The name of InpOut's driver service on 64-bit or 32-bit Windows.
constexpr const char* InpOutServiceName(bool windows64) {
    return windows64 ? "inpoutx64" : "inpout32";
}

// One DWORD as read from the registry.
struct RegistryNumber {
    enum class Kind {
        Absent,     // no such key, or no such value in it
        Number,     // a DWORD: `value`
        Unreadable, // anything else: `error` says why
    };
    Kind kind = Kind::Absent;
    std::uint32_t value = 0;
    std::string error;
};

struct WindowsPortAccess {
    bool windows64 = false; // the system is 64-bit Windows (whatever this program is)
    RegistryNumber memoryIntegrity;
    RegistryNumber driverBlocklist;
    RegistryNumber inpOutServiceStart; // of InpOutServiceName(windows64)
};

#ifdef _WIN32
// Reads all of it from this system; never fails (what cannot be read is
// Unreadable, with the system's words).
WindowsPortAccess ReadWindowsPortAccess();
#endif

} // namespace zembrit::platform
