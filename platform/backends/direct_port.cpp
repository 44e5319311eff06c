#include "platform/backends/direct_port.h"

#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"

#include <cerrno>

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#define ZEMBRIT_PORT_IOPERM 1
#include <sys/io.h>
#elif defined(_WIN32) &&                                                                           \
    (defined(_M_X64) || defined(_M_IX86) || defined(__x86_64__) || defined(__i386__))
#define ZEMBRIT_PORT_INTRIN 1
#include "platform/backends/guarded_port_instructions.h"
#endif

namespace zembrit::platform {

DirectPort::DirectPort(std::uint16_t base, unsigned registers)
    : PermittedPort(base, "port instructions", registers), owner_(std::this_thread::get_id()) {
    if (!Usable()) {
        return;
    }
#if defined(ZEMBRIT_PORT_IOPERM)
    if (ioperm(base, registers, 1) != 0) {
        const int error = errno;
        Permission().Refuse(AccessRefusedText(base, "ioperm", ErrnoText(error), registers),
                            RefusalOf(error));
    }
#elif defined(ZEMBRIT_PORT_INTRIN)
    // The port-access driver grants the whole process, maybe only later:
    // every access checks for itself.
#else
    Permission().Refuse(AccessRefusedText(base, "port instructions",
                                          "this machine has no x86 port instructions", registers),
                        PortRefusal::NoPortInstructions);
#endif
}

DirectPort::~DirectPort() {
#if defined(ZEMBRIT_PORT_IOPERM)
    if (Usable() && std::this_thread::get_id() == owner_) {
        ioperm(Base(), Registers(), 0);
    }
#endif
}

void DirectPort::Check(std::uint16_t address) const {
    Permission().Check(address);
#if defined(ZEMBRIT_PORT_IOPERM)
    if (std::this_thread::get_id() != owner_) {
        throw EPortAccess("The I/O ports " + PortRangeText(Base(), Registers()) +
                          " may only be used by the thread that opened them");
    }
#endif
}

std::uint8_t DirectPort::Read(std::uint16_t address) {
    Check(address);
#if defined(ZEMBRIT_PORT_IOPERM)
    return inb(address);
#elif defined(ZEMBRIT_PORT_INTRIN)
    return GuardedInByte(address, Base());
#else
    return 0xFF; // not reached: Check refuses every access here
#endif
}

void DirectPort::Write(std::uint16_t address, std::uint8_t value) {
    Check(address);
#if defined(ZEMBRIT_PORT_IOPERM)
    outb(value, address);
#elif defined(ZEMBRIT_PORT_INTRIN)
    GuardedOutByte(address, value, Base());
#else
    (void)value; // not reached: Check refuses every access here
#endif
}

} // namespace zembrit::platform
