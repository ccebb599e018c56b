#pragma once
// The serial line as the serial port component needs it: open one device exclusively,
// line settings, queue sizes, purge, error clear with queue counts, read, write, DTR and
// RTS, close. Backends: termios for real ports and pseudo-terminals, and an in-memory
// line for tests and replays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorva {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };

struct LineSettings {
    int bitRate = 9600;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    bool rtsCtsFlow = false;
    bool xonXoffFlow = false;
    int xonLimit = 512, xoffLimit = 1;
    char xonChar = 0x11, xoffChar = 0x13;
};

struct QueueCounts {
    int waitingIn = 0;
    int waitingOut = 0;
};

// The requests on a serial line that can fail.
enum class LineCall { Open, Settings, QueueSizes, Purge, DTR, RTS, Read, Write };

// How a request failed, in the categories a caller acts on: a device that is missing,
// busy or gone may come back, one without permission or support will not by waiting.
// The text is the system's own.
struct LineError {
    enum class Kind { Missing, Busy, NoPermission, Gone, NotSupported, Other };
    LineCall call = LineCall::Open;
    Kind kind = Kind::Other;
    std::string text;
};

// "line settings", "DTR": the request as a report names it.
const char* LineCallName(LineCall call);

// One open port. Reads never block longer than about a millisecond. A request that fails
// returns false (a read or write -1) and leaves the reason in error().
class SerialLine {
  public:
    virtual ~SerialLine() = default;
    virtual bool applySettings(const LineSettings& settings) = 0;
    virtual bool setQueueSizes(int inBytes, int outBytes) = 0;
    virtual bool purge(bool input, bool output) = 0;
    // Clears the line's error state and reports the bytes waiting in both queues.
    virtual void clearErrors(QueueCounts& counts) = 0;
    // Bytes read (0 when nothing waits), or -1 when the device is gone or hung up.
    virtual int read(char* buffer, int size) = 0;
    virtual int write(const char* data, int size) = 0;
    virtual bool setDTR(bool on) = 0;
    virtual bool setRTS(bool on) = 0;
    const LineError& error() const { return error_; }

  protected:
    bool fail(LineError error) {
        error_ = std::move(error);
        return false;
    }

  private:
    LineError error_;
};

// Opens device paths; nullptr when the device cannot be opened, and openError() says why.
class SerialPorts {
  public:
    virtual ~SerialPorts() = default;
    virtual std::unique_ptr<SerialLine> open(const std::string& device) = 0;
    const LineError& openError() const { return openError_; }

  protected:
    std::unique_ptr<SerialLine> openFailed(LineError::Kind kind, std::string text) {
        openError_ = LineError{LineCall::Open, kind, std::move(text)};
        return nullptr;
    }

  private:
    LineError openError_;
};

// Bytes that wait to be read: added at the back, taken from the front. Taken bytes stay
// in place until they fill half the storage, so reading an input of any size in small
// pieces costs time in proportion to its size.
class PendingBytes {
  public:
    PendingBytes& operator=(std::string_view bytes);
    PendingBytes& operator+=(std::string_view bytes);
    bool empty() const { return size() == 0; }
    size_t size() const { return bytes_.size() - front_; }
    void clear();
    // Moves up to size bytes into buffer; the count moved.
    size_t take(char* buffer, size_t size);

  private:
    std::string bytes_;
    size_t front_ = 0;
};

// In-memory devices: a test or the replay tool writes what the instrument sends and
// reads what the program sent. A device can be missing, held, or hung up, and each request
// can be told to fail with a kind of error.
class MemorySerialPorts : public SerialPorts {
  public:
    struct Device {
        PendingBytes input; // bytes waiting to be read by the program
        std::string output; // bytes the program wrote
        bool present = true;
        bool open = false;
        bool hungUp = false;
        int outCapacity = 1 << 20;
        LineSettings settings;
        bool dtr = false, rts = false;
        std::map<LineCall, LineError::Kind> failing;
    };
    Device& device(const std::string& path) { return devices_[path]; }
    std::unique_ptr<SerialLine> open(const std::string& device) override;

  private:
    std::map<std::string, Device> devices_;
};

} // namespace qorva
