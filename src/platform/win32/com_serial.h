#pragma once
// Serial lines on COM ports. The line's own logic (what a failure means, a removed
// adapter seen as the line gone) works on the calls of CommDevice, so it can be checked
// against failures no port on the test machine produces.
#include "platform/serial_line.h"
#include "platform/win32/windows_api.h"

#include <functional>
#include <memory>
#include <string>

namespace qorva {

// The communication calls on one open device. Each returns false when it fails, and
// lastError() is then the system's error code.
class CommDevice {
  public:
    virtual ~CommDevice() = default;
    virtual bool getState(DCB& dcb) = 0;
    virtual bool setState(DCB& dcb) = 0;
    virtual bool setTimeouts(COMMTIMEOUTS& timeouts) = 0;
    virtual bool setupComm(DWORD inBytes, DWORD outBytes) = 0;
    virtual bool purge(DWORD flags) = 0;
    virtual bool clearError(DWORD& errors, COMSTAT& status) = 0;
    virtual bool read(char* buffer, DWORD size, DWORD& done) = 0;
    virtual bool write(const char* data, DWORD size, DWORD& done) = 0;
    virtual bool escape(DWORD function) = 0;
    virtual DWORD lastError() const = 0;
};

// Opens a device exclusively; nullptr and the system's error code when it cannot.
using CommOpener =
    std::function<std::unique_ptr<CommDevice>(const std::wstring& path, DWORD& error)>;

// "COM3" as the device namespace names it ("\\.\COM3"), which COM10 and above need; a
// name that already is a path is kept.
std::wstring CommDevicePath(const std::string& device);
// What a failed call's error code means to a caller.
LineError::Kind CommErrorKind(DWORD error, LineCall call);
// The device control block a line's settings ask for, made from the device's current one.
DCB DcbFor(const LineSettings& settings, DCB current);

class ComSerialPorts : public SerialPorts {
  public:
    ComSerialPorts();
    explicit ComSerialPorts(CommOpener opener) : opener_(std::move(opener)) {}
    std::unique_ptr<SerialLine> open(const std::string& device) override;

  private:
    CommOpener opener_;
};

} // namespace qorva
