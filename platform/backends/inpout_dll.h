// Loading InpOut's DLL (platform/backends/inpout_port.h) and asking its driver.
//
// The DLL is taken only from the program's own folder or the system folder,
// never from the current folder or a folder on the PATH, where whoever may
// write there could plant a DLL of that name and have it run in this
// program: LoadLibraryExW with LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
// LOAD_LIBRARY_SEARCH_SYSTEM32. Systems without these flags (Windows XP;
// Vista and 7 without their later update) refuse the call with
// ERROR_INVALID_PARAMETER; there the DLL is loaded by its full path, first
// in the program's folder, then in the system folder.
//
// The three functions are found by name (undecorated, also in the 32-bit
// DLL), and IsInpOutDriverOpen is asked before anything else is called.
// When it answers no, the refusal adds what Windows' registry shows about
// the driver (platform/discovery/port_access_findings.h).
// Windows only.
#pragma once

#include "platform/exception.h"

#include <windows.h>

#include <string>

namespace zembrit::platform::inpout_dll {

using Inp32Function = short(WINAPI*)(short port);
using Out32Function = void(WINAPI*)(short port, short data);
using IsDriverOpenFunction = BOOL(WINAPI*)();

struct Dll {
    // The loaded DLL, or null when refused; the caller frees it.
    HMODULE module = nullptr;
    Inp32Function inp32 = nullptr;
    Out32Function out32 = nullptr;
    // Empty when the DLL is usable; else why not (the facts: the DLL, the
    // folders it was looked for in or the file found), and its kind.
    std::string refused;
    PortRefusal refusal = PortRefusal::Other;
    // The same in a few words, for a column of a table ("no inpoutx64.dll").
    std::string brief;
};

// Loads the DLL, finds its functions and asks whether its driver is open.
Dll Load();

// The running program's folder and the system folder, without a closing
// backslash.
std::wstring ProgramFolder();
std::wstring SystemFolder();

// The full path of a loaded module.
std::wstring ModulePath(HMODULE module);

// For tests of the way without the search flags on a system that has them:
// while `on`, the call with the flags fails as it does where they are
// unknown.
void ActWithoutSearchFlags(bool on);

} // namespace zembrit::platform::inpout_dll
