#include "platform/backends/inpout_dll.h"

#include "platform/backends/inpout_port.h"
#include "platform/discovery/port_access_findings.h"
#include "platform/windows/windows_text.h"

#include <atomic>
#include <cstring>

namespace zembrit::platform::inpout_dll {

namespace {

std::atomic<bool> withoutSearchFlags{false};

constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

std::wstring DllName() {
    return std::wstring(kInpOutDll, kInpOutDll + std::strlen(kInpOutDll));
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool NotThere(DWORD error) {
    return error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ||
           error == ERROR_PATH_NOT_FOUND;
}

// Loads the DLL from where it may come from; null with the error when it
// does not load.
HMODULE LoadFromTrustedFolders(DWORD& error) {
    const std::wstring name = DllName();
    HMODULE module = nullptr;
    error = ERROR_INVALID_PARAMETER;
    if (!withoutSearchFlags.load()) {
        module = LoadLibraryExW(name.c_str(), nullptr, kSearchFlags);
        error = module ? ERROR_SUCCESS : GetLastError();
    }
    if (module == nullptr && error == ERROR_INVALID_PARAMETER) {
        for (const std::wstring& folder : {ProgramFolder(), SystemFolder()}) {
            if (folder.empty()) {
                continue; // unknown: never a name relative to somewhere else
            }
            module = LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
            error = module ? ERROR_SUCCESS : GetLastError();
            if (module != nullptr || !NotThere(error)) {
                break; // found, or there but unloadable: say so
            }
        }
    }
    return module;
}

std::string NotLoadedText(DWORD error) {
    const std::string program = Utf8(ProgramFolder());
    const std::string system = Utf8(SystemFolder());
    if (NotThere(error)) {
        return "not found in the program's folder " + program + " nor in the system folder " +
               system;
    }
    return "not loaded from the program's folder " + program + " or the system folder " + system +
           ": " + SystemMessage(error) + " (error " + std::to_string(error) + ")";
}

template <typename Function> Function Find(HMODULE module, const char* name) {
    // Through a pointer to a function without parameters, which any function
    // pointer may be converted to and back.
    using Untyped = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<Untyped>(GetProcAddress(module, name)));
}

Dll Refused(HMODULE module, std::string reason, PortRefusal refusal, std::string brief) {
    if (module != nullptr) {
        FreeLibrary(module);
    }
    Dll dll;
    dll.refused = std::move(reason);
    dll.refusal = refusal;
    dll.brief = std::move(brief);
    return dll;
}

} // namespace

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    while (path.size() <= 0x10000) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2); // cut short: XP says nothing, later systems an error
    }
    return {};
}

std::wstring ProgramFolder() {
    return FolderOf(ModulePath(nullptr));
}

std::wstring SystemFolder() {
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    std::wstring folder(size, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), size);
    folder.resize(length < size ? length : 0);
    return folder;
}

Dll Load() {
    // No box of the system's about a DLL that does not load (XP shows one).
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD error = ERROR_SUCCESS;
    const HMODULE module = LoadFromTrustedFolders(error);
    SetErrorMode(errorMode);
    if (module == nullptr) {
        return Refused(nullptr, NotLoadedText(error), PortRefusal::InpOutMissing,
                       NotThere(error)
                           ? "no " + std::string(kInpOutDll)
                           : std::string(kInpOutDll) + " not loaded: " + SystemMessage(error));
    }

    Dll dll;
    dll.module = module;
    dll.inp32 = Find<Inp32Function>(module, "Inp32");
    dll.out32 = Find<Out32Function>(module, "Out32");
    const auto isDriverOpen = Find<IsDriverOpenFunction>(module, "IsInpOutDriverOpen");
    std::string missing;
    const std::pair<bool, const char*> functions[] = {
        {isDriverOpen != nullptr, "IsInpOutDriverOpen"},
        {dll.inp32 != nullptr, "Inp32"},
        {dll.out32 != nullptr, "Out32"}};
    int count = 0;
    for (const auto& [found, name] : functions) {
        if (!found) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
            ++count;
        }
    }
    const std::string path = Utf8(ModulePath(module));
    if (!missing.empty()) {
        return Refused(module,
                       path + " lacks the function" + (count > 1 ? "s " : " ") + missing +
                           ": it is not InpOut's DLL, or too old a version",
                       PortRefusal::InpOutMissing, std::string(kInpOutDll) + " lacks " + missing);
    }
    if (!isDriverOpen()) {
        const Findings findings = InpOutDriverFindings(ReadWindowsPortAccess());
        return Refused(module,
                       "InpOut's driver is not open (IsInpOutDriverOpen of " + path +
                           " answered no)" + findings.text,
                       findings.refusal,
                       "InpOut's driver not open" +
                           (findings.brief.empty() ? "" : ": " + findings.brief));
    }
    return dll;
}

void ActWithoutSearchFlags(bool on) {
    withoutSearchFlags.store(on);
}

} // namespace zembrit::platform::inpout_dll
