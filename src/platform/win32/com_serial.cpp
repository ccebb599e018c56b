#include "platform/win32/com_serial.h"

#include <optional>

namespace qorva {

namespace {

// The calls on a real device handle.
class HandleCommDevice : public CommDevice {
  public:
    explicit HandleCommDevice(HANDLE handle) : handle_(handle) {}
    bool getState(DCB& dcb) override {
        dcb.DCBlength = sizeof dcb;
        return check(GetCommState(handle_.get(), &dcb));
    }
    bool setState(DCB& dcb) override { return check(SetCommState(handle_.get(), &dcb)); }
    bool setTimeouts(COMMTIMEOUTS& timeouts) override {
        return check(SetCommTimeouts(handle_.get(), &timeouts));
    }
    bool setupComm(DWORD in, DWORD out) override {
        return check(SetupComm(handle_.get(), in, out));
    }
    bool purge(DWORD flags) override { return check(PurgeComm(handle_.get(), flags)); }
    bool clearError(DWORD& errors, COMSTAT& status) override {
        return check(ClearCommError(handle_.get(), &errors, &status));
    }
    bool read(char* buffer, DWORD size, DWORD& done) override {
        return check(ReadFile(handle_.get(), buffer, size, &done, nullptr));
    }
    bool write(const char* data, DWORD size, DWORD& done) override {
        return check(WriteFile(handle_.get(), data, size, &done, nullptr));
    }
    bool escape(DWORD function) override {
        return check(EscapeCommFunction(handle_.get(), function));
    }
    DWORD lastError() const override { return lastError_; }

  private:
    bool check(BOOL ok) {
        if (!ok) lastError_ = GetLastError();
        return ok;
    }
    OwnedHandle handle_;
    DWORD lastError_ = 0;
};

std::unique_ptr<CommDevice> openHandle(const std::wstring& path, DWORD& error) {
    // No sharing: a COM port is one program's at a time.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    return std::make_unique<HandleCommDevice>(handle);
}

BYTE stopBitsOf(StopBits stopBits) {
    switch (stopBits) {
    case StopBits::OneAndHalf:
        return ONE5STOPBITS;
    case StopBits::Two:
        return TWOSTOPBITS;
    case StopBits::One:
        break;
    }
    return ONESTOPBIT;
}

BYTE parityOf(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return ODDPARITY;
    case Parity::Even:
        return EVENPARITY;
    case Parity::Mark:
        return MARKPARITY;
    case Parity::Space:
        return SPACEPARITY;
    case Parity::None:
        break;
    }
    return NOPARITY;
}

class ComLine : public SerialLine {
  public:
    explicit ComLine(std::unique_ptr<CommDevice> device) : device_(std::move(device)) {}

    bool applySettings(const LineSettings& settings) override {
        DCB current{};
        if (!device_->getState(current)) return failed(LineCall::Settings);
        DCB wanted = DcbFor(settings, current);
        return device_->setState(wanted) || failed(LineCall::Settings);
    }

    bool setQueueSizes(int inBytes, int outBytes) override {
        return device_->setupComm(static_cast<DWORD>(inBytes), static_cast<DWORD>(outBytes)) ||
               failed(LineCall::QueueSizes);
    }

    bool purge(bool input, bool output) override {
        const DWORD flags = (input ? PURGE_RXABORT | PURGE_RXCLEAR : 0) |
                            (output ? PURGE_TXABORT | PURGE_TXCLEAR : 0);
        return !flags || device_->purge(flags) || failed(LineCall::Purge);
    }

    // A device that can no longer clear its errors has gone (a USB adapter pulled out):
    // the next read says so, and the line watch reopens it.
    void clearErrors(QueueCounts& counts) override {
        DWORD errors = 0;
        COMSTAT status{};
        if (!device_->clearError(errors, status)) {
            gone_ = LineError{LineCall::Read, LineError::Kind::Gone,
                              SystemErrorText(device_->lastError())};
            counts = {};
            return;
        }
        counts.waitingIn = static_cast<int>(status.cbInQue);
        counts.waitingOut = static_cast<int>(status.cbOutQue);
    }

    // Reads return at once with what waits (the timeouts set at opening); any failure
    // of a read is a device that has gone.
    int read(char* buffer, int size) override {
        if (gone_) {
            fail(*gone_);
            return -1;
        }
        DWORD done = 0;
        if (device_->read(buffer, static_cast<DWORD>(size), done)) return static_cast<int>(done);
        fail(LineError{LineCall::Read, LineError::Kind::Gone,
                       SystemErrorText(device_->lastError())});
        return -1;
    }

    int write(const char* data, int size) override {
        DWORD done = 0;
        if (device_->write(data, static_cast<DWORD>(size), done)) return static_cast<int>(done);
        failed(LineCall::Write);
        return -1;
    }

    // A port without modem lines (a virtual or network port) refuses them: not supported.
    bool setDTR(bool on) override { return modemLine(LineCall::DTR, on ? SETDTR : CLRDTR); }
    bool setRTS(bool on) override { return modemLine(LineCall::RTS, on ? SETRTS : CLRRTS); }

  private:
    bool failed(LineCall call) {
        const DWORD error = device_->lastError();
        return fail(LineError{call, CommErrorKind(error, call), SystemErrorText(error)});
    }
    bool modemLine(LineCall call, DWORD function) {
        if (device_->escape(function)) return true;
        return fail(
            LineError{call, LineError::Kind::NotSupported, SystemErrorText(device_->lastError())});
    }

    std::unique_ptr<CommDevice> device_;
    std::optional<LineError> gone_;
};

} // namespace

std::wstring CommDevicePath(const std::string& device) {
    const std::wstring wide = WideFromUtf8(device);
    if (wide.find_first_of(L"\\/") != std::wstring::npos) return wide;
    return L"\\\\.\\" + wide;
}

LineError::Kind CommErrorKind(DWORD error, LineCall call) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return call == LineCall::Open ? LineError::Kind::Missing : LineError::Kind::Gone;
    case ERROR_ACCESS_DENIED:
        // An open COM port refuses every other open with this: the port is held.
        return call == LineCall::Open ? LineError::Kind::Busy : LineError::Kind::NoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return LineError::Kind::Busy;
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_OPERATION_ABORTED:
    case ERROR_INVALID_HANDLE:
        return LineError::Kind::Gone;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
        return LineError::Kind::NotSupported;
    }
    return LineError::Kind::Other;
}

DCB DcbFor(const LineSettings& s, DCB dcb) {
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = static_cast<DWORD>(s.bitRate);
    dcb.ByteSize = static_cast<BYTE>(s.dataBits);
    dcb.Parity = parityOf(s.parity);
    dcb.StopBits = stopBitsOf(s.stopBits);
    dcb.fBinary = TRUE;
    dcb.fParity = s.parity != Parity::None;
    dcb.fOutxCtsFlow = s.rtsCtsFlow;
    dcb.fRtsControl = s.rtsCtsFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = s.xonXoffFlow;
    dcb.fInX = s.xonXoffFlow;
    dcb.XonLim = static_cast<WORD>(s.xonLimit);
    dcb.XoffLim = static_cast<WORD>(s.xoffLimit);
    dcb.XonChar = s.xonChar;
    dcb.XoffChar = s.xoffChar;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    return dcb;
}

ComSerialPorts::ComSerialPorts() : opener_(openHandle) {}

std::unique_ptr<SerialLine> ComSerialPorts::open(const std::string& device) {
    DWORD error = 0;
    auto handle = opener_(CommDevicePath(device), error);
    if (!handle) {
        const LineError::Kind kind = CommErrorKind(error, LineCall::Open);
        const std::string text = kind == LineError::Kind::Busy
                                     ? "the device is in use by another program"
                                     : SystemErrorText(error);
        return openFailed(kind, text);
    }
    // A name that opens but has no serial line behind it (a file, or a mapping to
    // nothing) has no line state: it is not a port that is there.
    DCB state{};
    if (!handle->getState(state))
        return openFailed(LineError::Kind::Missing,
                          "no serial line: " + SystemErrorText(handle->lastError()));
    // Reads return at once with what waits; a write waits at most a moment for room.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 50};
    if (!handle->setTimeouts(timeouts))
        return openFailed(CommErrorKind(handle->lastError(), LineCall::Settings),
                          SystemErrorText(handle->lastError()));
    return std::make_unique<ComLine>(std::move(handle));
}

} // namespace qorva
