// The serial devices present, from the kernel's view in /sys/class/tty: every terminal
// backed by a device, with the product, maker and serial number of the USB device above
// it. On-board UART slots with no port behind them (type 0) are left out.
#include "platform/system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qorva {

namespace {

namespace fs = std::filesystem;

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The nearest folder above device that describes a USB device; empty when none does.
fs::path usbDeviceAbove(const fs::path& device) {
    std::error_code error;
    for (fs::path at = fs::canonical(device, error); !error && at.has_relative_path();
         at = at.parent_path())
        if (fs::exists(at / "idVendor", error)) return at;
    return {};
}

bool isEmptyUartSlot(const fs::path& tty) {
    std::error_code error;
    return fs::exists(tty / "type", error) && firstLine(tty / "type") == "0";
}

class SysfsSerialDevices : public SerialDeviceList {
  public:
    std::vector<SerialDeviceInfo> present() const override {
        std::vector<SerialDeviceInfo> devices;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/sys/class/tty", error)) {
            const fs::path tty = entry.path();
            if (!fs::exists(tty / "device", error) || isEmptyUartSlot(tty)) continue;
            SerialDeviceInfo info;
            info.path = "/dev/" + tty.filename().string();
            if (const fs::path usb = usbDeviceAbove(tty / "device"); !usb.empty()) {
                info.description = firstLine(usb / "product");
                info.manufacturer = firstLine(usb / "manufacturer");
                info.serialNumber = firstLine(usb / "serial");
            }
            devices.push_back(std::move(info));
        }
        std::sort(devices.begin(), devices.end(),
                  [](const auto& a, const auto& b) { return a.path < b.path; });
        return devices;
    }
};

} // namespace

std::unique_ptr<SerialDeviceList> MakeSystemSerialDevices() {
    return std::make_unique<SysfsSerialDevices>();
}

} // namespace qorva
