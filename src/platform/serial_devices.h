#pragma once
// The serial devices present on the machine, as the system describes them, for the user
// to choose which device a port number opens.
#include <string>
#include <vector>

namespace qorva {

struct SerialDeviceInfo {
    std::string path; // "/dev/ttyUSB0"
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
};

class SerialDeviceList {
  public:
    virtual ~SerialDeviceList() = default;
    virtual std::vector<SerialDeviceInfo> present() const = 0;
};

} // namespace qorva
