#include "platform/serial_line.h"

#include <algorithm>

namespace qorva {

namespace {

// Maps an error kind to its message text; Other, and any kind not listed, falls through to
// "failed".
const char* describe(LineError::Kind kind) {
    switch (kind) {
    case LineError::Kind::Missing:
        return "no such device";
    case LineError::Kind::Busy:
        return "the device is in use";
    case LineError::Kind::NoPermission:
        return "permission denied";
    case LineError::Kind::Gone:
        return "the line hung up";
    case LineError::Kind::NotSupported:
        return "not supported";
    case LineError::Kind::Other:
        break;
    }
    return "failed";
}

// Holds a reference to the Device, so the device must outlive the line. Setting open here and
// clearing it in the destructor is what makes a second open of the same path report Busy.
class MemoryLine : public SerialLine {
  public:
    explicit MemoryLine(MemorySerialPorts::Device& device) : device_(device) {
        device_.open = true;
    }
    ~MemoryLine() override { device_.open = false; }

    bool applySettings(const LineSettings& settings) override {
        if (refuses(LineCall::Settings)) return false;
        device_.settings = settings;
        return true;
    }
    bool setQueueSizes(int, int) override { return !refuses(LineCall::QueueSizes); }
    bool purge(bool input, bool output) override {
        if (refuses(LineCall::Purge)) return false;
        if (input) device_.input.clear();
        if (output) device_.output.clear();
        return true;
    }
    void clearErrors(QueueCounts& counts) override {
        // A hung-up device reports no waiting input even while bytes are still queued.
        counts.waitingIn = device_.hungUp ? 0 : static_cast<int>(device_.input.size());
        counts.waitingOut = static_cast<int>(device_.output.size());
    }
    int read(char* buffer, int size) override {
        // A negative size is treated as 0, so nothing is copied.
        if (device_.hungUp) return hungUp(LineCall::Read);
        return static_cast<int>(device_.input.take(buffer, static_cast<size_t>(std::max(size, 0))));
    }
    int write(const char* data, int size) override {
        if (device_.hungUp) return hungUp(LineCall::Write);
        // Writes only as much as fits under outCapacity and returns that count. For example,
        // capacity 10 with 7 bytes queued and a 5-byte write gives room 3, so 3 bytes are stored
        // and 3 is returned. Negative room stores nothing.
        const int room = device_.outCapacity - static_cast<int>(device_.output.size());
        const int n = std::clamp(size, 0, std::max(room, 0));
        device_.output += std::string_view(data, static_cast<size_t>(n));
        return n;
    }
    bool setDTR(bool on) override { return setModemLine(LineCall::DTR, device_.dtr, on); }
    bool setRTS(bool on) override { return setModemLine(LineCall::RTS, device_.rts, on); }

  private:
    // True, with the error kept, when the test told this request to fail.
    bool refuses(LineCall call) {
        // The map entry is not removed, so every later call of this kind fails the same way.
        const auto it = device_.failing.find(call);
        if (it == device_.failing.end()) return false;
        fail(LineError{call, it->second, describe(it->second)});
        return true;
    }
    // -1 is the failure value that read and write return.
    int hungUp(LineCall call) {
        fail(LineError{call, LineError::Kind::Gone, describe(LineError::Kind::Gone)});
        return -1;
    }
    bool setModemLine(LineCall call, bool& line, bool on) {
        if (refuses(call)) return false;
        line = on;
        return true;
    }

    MemorySerialPorts::Device& device_;
};

} // namespace

// Replaces all pending bytes and restarts reading at the first byte.
PendingBytes& PendingBytes::operator=(std::string_view bytes) {
    bytes_.assign(bytes);
    front_ = 0;
    return *this;
}

PendingBytes& PendingBytes::operator+=(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

void PendingBytes::clear() {
    bytes_.clear();
    front_ = 0;
}

// Copies at most the unread count from front_ onward. Once the consumed prefix is at least half
// the string, the prefix is erased, so the buffer stays bounded without an erase on every call.
// Example: with 10 bytes, taking 4 gives front 4 (8 < 10, kept); taking 2 more gives front 6, and
// 12 ≥ 10 erases 6 bytes, leaving 4 with front 0.
size_t PendingBytes::take(char* buffer, size_t size) {
    const size_t n = std::min(size, this->size());
    std::copy_n(bytes_.data() + front_, n, buffer);
    front_ += n;
    if (front_ * 2 >= bytes_.size()) {
        bytes_.erase(0, front_);
        front_ = 0;
    }
    return n;
}

// The checks run in this order: an unknown, absent or hung-up device reports Missing, then an
// already open device reports Busy, and only then does an injected Open failure apply.
std::unique_ptr<SerialLine> MemorySerialPorts::open(const std::string& path) {
    const auto it = devices_.find(path);
    if (it == devices_.end() || !it->second.present || it->second.hungUp)
        return openFailed(LineError::Kind::Missing, describe(LineError::Kind::Missing));
    Device& device = it->second;
    if (device.open) return openFailed(LineError::Kind::Busy, describe(LineError::Kind::Busy));
    if (const auto told = device.failing.find(LineCall::Open); told != device.failing.end())
        return openFailed(told->second, describe(told->second));
    return std::make_unique<MemoryLine>(device);
}

} // namespace qorva
