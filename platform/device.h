// Opening a device by name, as the Windows NT port-access driver needs: its
// device is opened once and the handle kept open until the process ends.
//
// On Windows this is CreateFileA with the given arguments; the handle is
// neither tested, nor stored, nor closed. Elsewhere there is no such device:
// the stand-in opens nothing and reports nothing. Tests install a recorder.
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

// Opens the device and forgets the handle. Reports nothing, also on failure.
void OpenDeviceAndKeep(const DeviceOpenRequest& request);

// Replaces the opener; an empty one restores the system's. Returns the
// previous opener.
DeviceOpener SetDeviceOpener(DeviceOpener opener);

} // namespace zembrit::platform
