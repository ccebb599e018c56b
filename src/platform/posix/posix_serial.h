#pragma once
// Real serial ports and pseudo-terminals through termios.
#include "platform/serial_line.h"

#include <string>

namespace qorva {

// The group whose members may open device: the device's own group where that group may
// read and write it, else dialout, the group serial ports belong to on Debian.
std::string SerialGroupFor(const std::string& device);

class PosixSerialPorts : public SerialPorts {
  public:
    std::unique_ptr<SerialLine> open(const std::string& device) override;
};

} // namespace qorva
