// The serial devices present, from SetupAPI: every present device of the ports class
// with its COM name, friendly name and maker, and the serial number a USB device
// carries as the last part of its instance id.
#include "platform/system.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <devguid.h>
#include <setupapi.h>

namespace qorva {

namespace {

std::string registryProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr,
                                           reinterpret_cast<BYTE*>(text), sizeof text - 2, nullptr))
        return {};
    return Utf8FromWide(text);
}

// The device's "PortName" value ("COM3"); empty for a port that is not a COM port.
std::string portName(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - 2, type = 0;
    const bool found = RegQueryValueExW(key, L"PortName", nullptr, &type,
                                        reinterpret_cast<BYTE*>(name), &size) == ERROR_SUCCESS &&
                       type == REG_SZ;
    RegCloseKey(key);
    return found ? Utf8FromWide(name) : std::string();
}

// "USB\VID_0403&PID_6001\A50285BI": a USB device's serial number is the last part.
std::string usbSerialNumber(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t id[512] = {};
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, id, std::size(id), nullptr)) return {};
    const std::wstring instance = id;
    const size_t slash = instance.rfind(L'\\');
    if (instance.rfind(L"USB\\", 0) != 0 || slash == std::wstring::npos) return {};
    const std::wstring serial = instance.substr(slash + 1);
    // Windows makes up an instance id with '&' for devices without a serial number.
    if (serial.find(L'&') != std::wstring::npos) return {};
    return Utf8FromWide(serial);
}

class SetupApiSerialDevices : public SerialDeviceList {
  public:
    std::vector<SerialDeviceInfo> present() const override {
        std::vector<SerialDeviceInfo> found;
        HDEVINFO devices =
            SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
        if (devices == INVALID_HANDLE_VALUE) return found;
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        for (DWORD k = 0; SetupDiEnumDeviceInfo(devices, k, &device); ++k) {
            SerialDeviceInfo info;
            info.path = portName(devices, device);
            if (info.path.rfind("COM", 0) != 0) continue;
            info.description = registryProperty(devices, device, SPDRP_FRIENDLYNAME);
            info.manufacturer = registryProperty(devices, device, SPDRP_MFG);
            info.serialNumber = usbSerialNumber(devices, device);
            found.push_back(std::move(info));
        }
        SetupDiDestroyDeviceInfoList(devices);
        // COM2 before COM10.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.path.size(), a.path) < std::make_pair(b.path.size(), b.path);
        });
        return found;
    }
};

} // namespace

std::unique_ptr<SerialDeviceList> MakeSystemSerialDevices() {
    return std::make_unique<SetupApiSerialDevices>();
}

} // namespace qorva
