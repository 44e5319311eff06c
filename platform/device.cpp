#include "platform/device.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zembrit::platform {

void SystemOpenDevice([[maybe_unused]] const DeviceOpenRequest& request) {
#ifdef _WIN32
    // The handle stays open until the process ends: the driver grants port
    // access to the process for as long as its device is open.
    (void)CreateFileA(request.path.c_str(), request.desiredAccess, request.shareMode, nullptr,
                      request.creationDisposition, request.flagsAndAttributes, nullptr);
#endif
}

} // namespace zembrit::platform
