// The port reached through InpOut, the DLL and kernel driver that give
// programs on 64-bit Windows (and 32-bit Windows since XP) their parallel
// ports, on-board or on PCI and PCIe cards: inpoutx64.dll for 64-bit
// programs, inpout32.dll for 32-bit ones. Each access is one call of its
// Inp32 or Out32.
//
// The DLL is loaded when the backend is made (platform/backends/inpout_dll.h says
// from where), its functions found by name, and its driver asked whether it
// is open, all before any register is touched. When any of that fails the
// backend keeps the reason, and every access raises EPortAccess with it
// (PortRefusal::InpOutMissing, or for a closed driver InpOutDriverClosed or
// InpOutDriverKeptOut with what Windows' registry shows about it:
// platform/discovery/port_access_findings.h). Only the registers at
// `base` are served (three, or the one of an ECR). Elsewhere than on Windows the backend is
// always refused; the start-up options do not offer it there.
#pragma once

#include "platform/exception.h"
#include "platform/ports/port.h"
#include "platform/ports/port_permission.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zembrit::platform {

// Whether this system has the InpOut backend at all.
#ifdef _WIN32
inline constexpr bool kInpOutOnThisSystem = true;
#else
inline constexpr bool kInpOutOnThisSystem = false;
#endif

// The DLL of this program's architecture.
#ifdef _WIN64
inline constexpr char kInpOutDll[] = "inpoutx64.dll";
#else
inline constexpr char kInpOutDll[] = "inpout32.dll";
#endif

class InpOutPort : public Port {
public:
    explicit InpOutPort(std::uint16_t base, unsigned registers = kPortRegisters);
    ~InpOutPort() override; // unloads the DLL
    InpOutPort(const InpOutPort&) = delete;
    InpOutPort& operator=(const InpOutPort&) = delete;

    std::uint8_t Read(std::uint16_t address) override;
    void Write(std::uint16_t address, std::uint8_t value) override;

    // True when the DLL was loaded with its functions and its driver open.
    bool Usable() const { return permission_.Granted(); }
    // The message every access raises (with Refusal()) when it was not.
    const std::string& Error() const { return permission_.Error(); }
    PortRefusal Refusal() const { return permission_.Refusal(); }

private:
    struct Library;
    PortPermission permission_;
    std::unique_ptr<Library> library_;
};

} // namespace zembrit::platform
