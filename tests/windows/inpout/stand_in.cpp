// A stand-in for InpOut's DLL, built by the tests: the same three functions
// under the same names, serving the emulated remote unit, so that a program
// reaches it through LoadLibrary and GetProcAddress as it reaches the real
// driver.
//
// The unit sits at the base in the environment variable
// ZEMBRIT_INPOUT_STAND_IN_BASE (0x378 when unset), one unit per base; other
// addresses read 0xFF. Two faulty builds stand for what a user may have
// instead: ZEMBRIT_STAND_IN_WITHOUT_DRIVER_QUERY lacks IsInpOutDriverOpen
// (as old versions of inpout32.dll do), ZEMBRIT_STAND_IN_DRIVER_CLOSED
// answers that its driver is not open. A program must touch no register
// through either: if it does, they say so on standard error and end the
// process with kTouchedStatus.
#include "emulator/emulated_port.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

#if defined(ZEMBRIT_STAND_IN_WITHOUT_DRIVER_QUERY) || defined(ZEMBRIT_STAND_IN_DRIVER_CLOSED)
constexpr bool kFaulty = true;
#else
constexpr bool kFaulty = false;
#endif
constexpr UINT kTouchedStatus = 86;

std::uint16_t BaseFromEnvironment() {
    char text[32] = {};
    const DWORD length = GetEnvironmentVariableA("ZEMBRIT_INPOUT_STAND_IN_BASE", text, sizeof text);
    if (length == 0 || length >= sizeof text) {
        return 0x378;
    }
    return static_cast<std::uint16_t>(std::strtoul(text, nullptr, 0));
}

zembrit::emulator::EmulatedPort& PortHere() {
    static std::map<std::uint16_t, std::unique_ptr<zembrit::emulator::EmulatedPort>> ports;
    const std::uint16_t base = BaseFromEnvironment();
    auto& port = ports[base];
    if (!port) {
        port = std::make_unique<zembrit::emulator::EmulatedPort>(
            std::make_shared<zembrit::emulator::RemoteUnit>(), base);
    }
    return *port;
}

void RefuseIfFaulty(const char* function) {
    if (kFaulty) {
        std::fprintf(stderr, "stand-in: %s called although the DLL is not usable\n", function);
        std::fflush(stderr);
        ExitProcess(kTouchedStatus);
    }
}

} // namespace

extern "C" {

__declspec(dllexport) short WINAPI Inp32(short port) {
    RefuseIfFaulty("Inp32");
    return PortHere().Read(static_cast<std::uint16_t>(port));
}

__declspec(dllexport) void WINAPI Out32(short port, short data) {
    RefuseIfFaulty("Out32");
    PortHere().Write(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(data));
}

#ifndef ZEMBRIT_STAND_IN_WITHOUT_DRIVER_QUERY
__declspec(dllexport) BOOL WINAPI IsInpOutDriverOpen() {
#ifdef ZEMBRIT_STAND_IN_DRIVER_CLOSED
    return FALSE;
#else
    return TRUE;
#endif
}
#endif

} // extern "C"
