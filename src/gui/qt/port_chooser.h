#pragma once
// The choice of the device a port number opens: a dialog that lists the serial devices
// present with their description, maker and serial number. The device
// can also be typed, for one that is not listed (a stable /dev/serial/by-id/ name).
#include "platform/serial_devices.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace qorva::gui {

class PortChooser : public QDialog {
  public:
    // port: the number the device is chosen for; current: the device it opens now.
    PortChooser(const std::vector<SerialDeviceInfo>& devices, const std::string& port,
                const std::string& current, QWidget* parent);
    // The device chosen, once the dialog was accepted with one.
    std::optional<std::string> chosenDevice() const;

  private:
    QTreeWidget* list_;
    QLineEdit* device_;
};

} // namespace qorva::gui
