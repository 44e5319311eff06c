#include "platform/bridge/bridge_probe.h"

#include "firmware/bridge_protocol.h"

#include <algorithm>
#include <thread>

#ifdef _WIN32
#include "platform/windows/windows_text.h"

#include <windows.h>
#endif

namespace zembrit::platform {

std::vector<std::string> BridgeCandidates([[maybe_unused]] const std::filesystem::path& dev) {
    std::vector<std::string> devices;
#ifdef _WIN32
    // The COM ports of the serial drivers (USB-serial chips among them).
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return devices;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        wchar_t value[256];
        DWORD valueSize = sizeof value;
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(value), &valueSize);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result == ERROR_SUCCESS && type == REG_SZ) {
            devices.push_back(
                Utf8(std::wstring(value, wcsnlen(value, valueSize / sizeof(wchar_t)))));
        }
    }
    RegCloseKey(key);
    // COM2 before COM10.
    std::sort(devices.begin(), devices.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
#else
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dev, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0) {
            devices.push_back(entry.path().string());
        }
    }
    std::sort(devices.begin(), devices.end());
#endif
    return devices;
}

std::vector<BridgeProbe> ProbeBridges(const std::vector<std::string>& devices,
                                      BridgeTimings timings) {
    std::vector<BridgeProbe> probes(devices.size());
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        probes[i].device = devices[i];
        askers.emplace_back([&probe = probes[i], timings] {
            std::unique_ptr<SerialLine> line;
            try {
                line = OpenSerialLine(probe.device, BRIDGE_BAUD);
            } catch (const ESerialLine& e) {
                probe.refusal = e.Message();
                return;
            }
            try {
                probe.version = BridgePort(std::move(line), kDefaultPortBase, timings).Version();
            } catch (const EBridge& e) {
                probe.version = e.Version(); // 0: no bridge
            } catch (const ESerialLine& e) {
                probe.refusal = e.Message(); // the line failed while asking
            }
        });
    }
    for (auto& asker : askers) {
        asker.join();
    }
    return probes;
}

} // namespace zembrit::platform
