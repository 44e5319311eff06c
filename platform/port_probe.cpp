/*
 * Tells whether each way to a port is open to this process by asking the system for it and at once
 * giving back what was granted; an empty text means yes, other text is the reason.
 */
#include "platform/port_probe.h"

#include "platform/port_failure_text.h"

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
    // Base 0xFFFD still passes, its last register being 0xFFFF; 0xFFFE is refused here, before the
    // system is asked.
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
    return "needs the GIVEIO.SYS driver (--enable-nt)";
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

} // namespace zembrit::platform
