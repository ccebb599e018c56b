// The instrument's end of a line on Windows: a COM port (one end of a null-modem pair, or
// a port Wine maps to a pseudo-terminal). Windows has no pseudo-terminals of its own.
#include "platform/system.h"
#include "platform/win32/com_serial.h"
#include "platform/win32/windows_api.h"

#include <algorithm>

namespace qorva {

namespace {

class ComInstrumentLine : public InstrumentLine {
  public:
    ComInstrumentLine(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    const std::string& path() const override { return path_; }

    bool write(const std::string& bytes, int timeoutMs) override {
        const ULONGLONG start = GetTickCount64();
        size_t done = 0;
        while (done < bytes.size()) {
            DWORD n = 0;
            if (!handle_.valid()) return failed("the line is closed");
            if (!WriteFile(handle_.get(), bytes.data() + done,
                           static_cast<DWORD>(bytes.size() - done), &n, nullptr))
                return failed(SystemErrorText(GetLastError()));
            done += n;
            if (n == 0 && expired(start, timeoutMs)) return failed("no room on the line in time");
        }
        return true;
    }

    std::string read(size_t count, int timeoutMs) override {
        const ULONGLONG start = GetTickCount64();
        std::string out;
        char buffer[4096];
        while (handle_.valid() && out.size() < count) {
            DWORD n = 0;
            const DWORD want = static_cast<DWORD>(std::min(sizeof buffer, count - out.size()));
            if (!ReadFile(handle_.get(), buffer, want, &n, nullptr)) break;
            out.append(buffer, n);
            if (n == 0) {
                if (expired(start, timeoutMs)) break;
                Sleep(1);
            }
        }
        return out;
    }

    // A COM port has no other side to wait for.
    bool waitForPeer(int) override { return handle_.valid(); }
    void hangUp() override { handle_.reset(); }
    const std::string& lastError() const override { return lastError_; }

  private:
    static bool expired(ULONGLONG start, int timeoutMs) {
        return timeoutMs >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs);
    }
    bool failed(std::string reason) {
        lastError_ = std::move(reason);
        return false;
    }

    OwnedHandle handle_;
    std::string path_;
    std::string lastError_;
};

} // namespace

std::unique_ptr<InstrumentLine> CreatePseudoTerminalInstrument(std::string& error) {
    error = "Windows has no pseudo-terminals: name the instrument's COM port (--device)";
    return nullptr;
}

std::unique_ptr<InstrumentLine> OpenInstrumentDevice(const std::string& path, std::string& error) {
    HANDLE handle = CreateFileW(CommDevicePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = "cannot open '" + path + "': " + SystemErrorText(GetLastError());
        return nullptr;
    }
    // Reads return at once with what waits; writes wait at most 100 ms for room.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 100};
    SetCommTimeouts(handle, &timeouts);
    return std::make_unique<ComInstrumentLine>(handle, path);
}

} // namespace qorva
