// The devices of Windows' Ports class, read through SetupAPI and the
// configuration manager (platform/discovery/parallel_ports.h): every present device,
// its "PortName" from its device key, and the data of each I/O resource of
// its allocated configuration. What cannot be read of a device is left out;
// the list is what the system tells.
#include "platform/discovery/parallel_ports.h"

#include "platform/windows/windows_text.h"

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

namespace zembrit::platform {

namespace {

// GUID_DEVCLASS_PORTS, the Ports (COM & LPT) device class.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

std::string PortNameOf(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE) {
        return {};
    }
    wchar_t name[64] = {};
    DWORD type = 0;
    DWORD size = sizeof name - sizeof(wchar_t); // room for a closing zero
    const LONG result =
        RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) {
        return {};
    }
    std::wstring text(name, size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return Utf8(text);
}

std::vector<std::vector<std::uint8_t>> IoResourcesOf(DEVINST device) {
    std::vector<std::vector<std::uint8_t>> resources;
    LOG_CONF configuration = 0;
    if (CM_Get_First_Log_Conf(&configuration, device, ALLOC_LOG_CONF) != CR_SUCCESS) {
        return resources;
    }
    RES_DES current = configuration;
    for (;;) {
        RES_DES next = 0;
        if (CM_Get_Next_Res_Des(&next, current, ResType_IO, nullptr, 0) != CR_SUCCESS) {
            break;
        }
        if (current != configuration) {
            CM_Free_Res_Des_Handle(current);
        }
        current = next;
        ULONG size = 0;
        if (CM_Get_Res_Des_Data_Size(&size, current, 0) != CR_SUCCESS || size == 0) {
            continue;
        }
        std::vector<std::uint8_t> data(size);
        if (CM_Get_Res_Des_Data(current, data.data(), size, 0) == CR_SUCCESS) {
            resources.push_back(std::move(data));
        }
    }
    if (current != configuration) {
        CM_Free_Res_Des_Handle(current);
    }
    CM_Free_Log_Conf_Handle(configuration);
    return resources;
}

} // namespace

std::vector<PortsClassDevice> ReadPortsClass() {
    std::vector<PortsClassDevice> found;
    const HDEVINFO devices = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) {
        return found;
    }
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        PortsClassDevice entry;
        entry.portName = PortNameOf(devices, device);
        if (!entry.portName.empty()) {
            entry.ioResources = IoResourcesOf(device.DevInst);
            found.push_back(std::move(entry));
        }
    }
    SetupDiDestroyDeviceInfoList(devices);
    return found;
}

} // namespace zembrit::platform
