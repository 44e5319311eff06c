// Opening a device by name, as the Windows NT port-access driver needs: its
// device is opened once and the handle kept open until the process ends.
//
// On Windows this is CreateFileA with the given arguments; the handle is
// neither tested, nor stored, nor closed. Elsewhere there is no such device:
// the system's opener opens nothing and reports nothing. The machine
// (platform/machine.h) holds the opener in use, so tests can record it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zembrit::platform {

// The CreateFileA arguments in use, under their Win32 names and values.
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
inline constexpr std::uint32_t kOpenExisting = 3;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;

struct DeviceOpenRequest {
    std::string path;
    std::uint32_t desiredAccess;
    std::uint32_t shareMode;
    std::uint32_t creationDisposition;
    std::uint32_t flagsAndAttributes;
};

using DeviceOpener = std::function<void(const DeviceOpenRequest&)>;

// The system's opener: opens the device and forgets the handle. Reports
// nothing, also on failure.
void SystemOpenDevice(const DeviceOpenRequest& request);

} // namespace zembrit::platform
