// Reading what platform/discovery/windows_port_access.h lists, with the calls Windows XP
// has too (RegOpenKeyExW and RegQueryValueExW; RegGetValueW came with Vista).
#include "platform/discovery/windows_port_access.h"

#include "platform/windows/windows_text.h"

#include <windows.h>

namespace zembrit::platform {

namespace {

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

RegistryNumber Unreadable(LONG error) {
    RegistryNumber number;
    number.kind = RegistryNumber::Kind::Unreadable;
    number.error = SystemMessage(static_cast<DWORD>(error));
    return number;
}

bool NotThere(LONG error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

RegistryNumber ReadNumber(const std::string& key, const char* value) {
    HKEY opened = nullptr;
    const LONG open = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0,
                                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &opened);
    if (open != ERROR_SUCCESS) {
        return NotThere(open) ? RegistryNumber{} : Unreadable(open);
    }
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG query = RegQueryValueExW(opened, Wide(value).c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(opened);
    if (NotThere(query)) {
        return {};
    }
    RegistryNumber number;
    if (query == ERROR_MORE_DATA || (query == ERROR_SUCCESS && type != REG_DWORD) ||
        (query == ERROR_SUCCESS && size != sizeof data)) {
        number.kind = RegistryNumber::Kind::Unreadable;
        number.error = "not a DWORD";
        return number;
    }
    if (query != ERROR_SUCCESS) {
        return Unreadable(query);
    }
    number.kind = RegistryNumber::Kind::Number;
    number.value = data;
    return number;
}

bool IsWindows64() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

} // namespace

WindowsPortAccess ReadWindowsPortAccess() {
    WindowsPortAccess access;
    access.windows64 = IsWindows64();
    access.memoryIntegrity = ReadNumber(kMemoryIntegrityKey, kMemoryIntegrityValue);
    access.driverBlocklist = ReadNumber(kDriverBlocklistKey, kDriverBlocklistValue);
    access.inpOutServiceStart = ReadNumber(
        std::string(kServicesKey) + "\\" + InpOutServiceName(access.windows64), kServiceStartValue);
    return access;
}

} // namespace zembrit::platform
