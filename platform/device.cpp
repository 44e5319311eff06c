#include "platform/device.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zembrit::platform {

namespace {
DeviceOpener& Opener() {
    static DeviceOpener opener;
    return opener;
}

void SystemOpen([[maybe_unused]] const DeviceOpenRequest& request) {
#ifdef _WIN32
    // The handle stays open until the process ends: the driver grants port
    // access to the process for as long as its device is open.
    (void)CreateFileA(request.path.c_str(), request.desiredAccess, request.shareMode, nullptr,
                      request.creationDisposition, request.flagsAndAttributes, nullptr);
#endif
}
} // namespace

void OpenDeviceAndKeep(const DeviceOpenRequest& request) {
    if (auto& opener = Opener()) {
        opener(request);
    } else {
        SystemOpen(request);
    }
}

DeviceOpener SetDeviceOpener(DeviceOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

} // namespace zembrit::platform
