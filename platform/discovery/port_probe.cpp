#include "platform/discovery/port_probe.h"

#include "platform/ports/port_failure_text.h"

#ifdef _WIN32
#include "platform/backends/inpout_dll.h"
#include "platform/discovery/port_access_findings.h"
#include "platform/windows/windows_text.h"

#include <windows.h>
#endif

#include <cerrno>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#define ZEMBRIT_PROBE_IOPERM 1
#include <sys/io.h>
#endif
#endif

namespace zembrit::platform {

std::string ProbeDirectAccess([[maybe_unused]] std::uint16_t base) {
    if (base > kHighestPortBase) {
        return std::string(kRegistersDoNotFit);
    }
#if defined(ZEMBRIT_PROBE_IOPERM)
    if (ioperm(base, kPortRegisters, 1) != 0) {
        return ErrnoText(errno);
    }
    ioperm(base, kPortRegisters, 0);
    return {};
#elif defined(_WIN32)
    const Findings findings = PortInstructionFindings(ReadWindowsPortAccess());
    return findings.brief.empty() ? "needs the GIVEIO.SYS driver (--enable-nt)" : findings.brief;
#else
    return "this machine has no x86 port instructions";
#endif
}

std::string ProbeDevPortAccess([[maybe_unused]] const std::string& path) {
#if defined(__linux__)
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return ErrnoText(errno);
    }
    ::close(fd);
    return {};
#else
    return "only on Linux";
#endif
}

std::string ProbeDeviceAccess([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    const HANDLE device = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return SystemMessage(GetLastError());
    }
    CloseHandle(device);
    return {};
#else
    return "only on Windows";
#endif
}

std::string ProbeInpOutAccess() {
#ifdef _WIN32
    const auto dll = inpout_dll::Load();
    if (dll.module != nullptr) {
        FreeLibrary(dll.module);
    }
    return dll.brief;
#else
    return "only on Windows";
#endif
}

} // namespace zembrit::platform
