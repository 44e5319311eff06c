#include "platform/backends/inpout_port.h"

#include "platform/ports/port_failure_text.h"

#ifdef _WIN32
#include "platform/backends/inpout_dll.h"
#endif

namespace zembrit::platform {

#ifdef _WIN32
struct InpOutPort::Library {
    inpout_dll::Dll dll;
    ~Library() {
        if (dll.module != nullptr) {
            FreeLibrary(dll.module);
        }
    }
};
#else
struct InpOutPort::Library {};
#endif

InpOutPort::InpOutPort(std::uint16_t base, unsigned registers)
    : Port(base, registers), permission_(base, kInpOutDll, registers),
      library_(std::make_unique<Library>()) {
    if (!permission_.Granted()) {
        return;
    }
#ifdef _WIN32
    library_->dll = inpout_dll::Load();
    if (!library_->dll.refused.empty()) {
        permission_.Refuse(AccessRefusedText(base, kInpOutDll, library_->dll.refused, registers),
                           library_->dll.refusal);
    }
#else
    permission_.Refuse(
        AccessRefusedText(base, kInpOutDll, "InpOut exists only on Windows", registers),
        PortRefusal::NoDevice);
#endif
}

InpOutPort::~InpOutPort() = default;

std::uint8_t InpOutPort::Read(std::uint16_t address) {
    permission_.Check(address);
#ifdef _WIN32
    return static_cast<std::uint8_t>(library_->dll.inp32(static_cast<short>(address)));
#else
    return 0xFF; // not reached: Check refuses every access here
#endif
}

void InpOutPort::Write(std::uint16_t address, std::uint8_t value) {
    permission_.Check(address);
#ifdef _WIN32
    library_->dll.out32(static_cast<short>(address), static_cast<short>(value));
#else
    (void)value; // not reached: Check refuses every access here
#endif
}

} // namespace zembrit::platform
