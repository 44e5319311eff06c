#include "platform/backends/guarded_port_instructions.h"

#include "platform/discovery/port_access_findings.h"
#include "platform/exception.h"
#include "platform/ports/port_failure_text.h"

#include <atomic>

#include <intrin.h>
#include <windows.h>

namespace zembrit::platform {

namespace {

// Set by a guarded call on its own thread around its one port instruction;
// the exception handler acts only while it is set.
thread_local volatile bool guardArmed = false;
thread_local volatile bool guardRefused = false;

// The length of the port instruction at `code`, or 0 when it is none:
// IN/OUT with the port in DX (one byte), or with an 8-bit immediate (two).
unsigned PortInstructionLength(const unsigned char* code) {
    if (code[0] >= 0xEC && code[0] <= 0xEF) {
        return 1;
    }
    if (code[0] >= 0xE4 && code[0] <= 0xE7) {
        return 2;
    }
    return 0;
}

// Turns the privileged-instruction exception of an armed guarded call into a
// flag: skips the instruction and lets the call go on. Everything else is
// left to the next handler.
LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    if (!guardArmed || info->ExceptionRecord->ExceptionCode != STATUS_PRIVILEGED_INSTRUCTION) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const auto* code = static_cast<const unsigned char*>(info->ExceptionRecord->ExceptionAddress);
    const unsigned length = PortInstructionLength(code);
    if (length == 0) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
#if defined(_M_X64) || defined(__x86_64__)
    info->ContextRecord->Rip += length;
#else
    info->ContextRecord->Eip += length;
#endif
    guardRefused = true;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The handler is added once, before the first guarded call, and stays for
// the life of the process.
void EnsureHandler() {
    static const PVOID handler = AddVectoredExceptionHandler(1, OnException);
    if (handler == nullptr) {
        throw EPortAccess("No access to the I/O ports: Windows did not accept the handler "
                          "that reports a refused port instruction");
    }
}

// Arms the guard for the one instruction that `run` executes; raises
// EPortAccess when Windows refused it.
template <typename Run> void Guarded(std::uint16_t base, Run run) {
    EnsureHandler();
    guardRefused = false;
    guardArmed = true;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    run();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guardArmed = false;
    if (guardRefused) {
        guardRefused = false;
        const Findings findings = PortInstructionFindings(ReadWindowsPortAccess());
        throw EPortAccess(PrivilegedInstructionText(base) + findings.text, findings.refusal);
    }
}

} // namespace

std::string PrivilegedInstructionText(std::uint16_t base) {
    return AccessRefusedText(base, "port instructions",
                             "Windows refused the instruction (privileged instruction): no "
                             "port-access driver has opened the ports to this process");
}

std::uint8_t GuardedInByte(std::uint16_t address, std::uint16_t base) {
    std::uint8_t value = 0xFF;
    Guarded(base, [&] { value = __inbyte(address); });
    return value;
}

void GuardedOutByte(std::uint16_t address, std::uint8_t value, std::uint16_t base) {
    Guarded(base, [&] { __outbyte(address, value); });
}

} // namespace zembrit::platform
