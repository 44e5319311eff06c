// Two names in one folder that differ only in case, as a Linux file system
// under Wine holds them. A Windows program cannot make one there (Wine finds
// a name whatever its case, with POSIX semantics too), so the second name is
// made by a Unix program, which Wine starts for CreateProcessW. Windows only.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace zembrit::test {

// Makes `name`, holding `text` (letters and digits), in `folder`, whatever
// names of another case are there already. False where the system cannot
// (on Windows itself, not under Wine).
inline bool MakeCaseTwin(const std::filesystem::path& folder, const std::string& name,
                         const std::string& text) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    using Untyped = void (*)();
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<Untyped>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) {
        return false;
    }
    char* unixFolder = unixName(folder.wstring().c_str());
    if (unixFolder == nullptr) {
        return false;
    }
    const std::string file = std::string(unixFolder) + "/" + name;
    HeapFree(GetProcessHeap(), 0, unixFolder);
    // Written under a name of its own first: once the twin is there, it is
    // whole. Wine's handle of a Unix process does not wait for its end.
    const std::string part = file + ".part";
    std::string commandLine = "Z:\\bin\\sh -c \"printf " + text + " > '" + part + "' && mv '" +
                              part + "' '" + file + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 1000; ++tries) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string() == name) {
                return true;
            }
        }
        Sleep(10);
    }
    return false;
}

} // namespace zembrit::test
