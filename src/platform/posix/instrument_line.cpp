/*
 * Connects to an instrument through a file descriptor, either the master side of a new
 * pseudo-terminal or a device opened by path. Both factories open the descriptor non-blocking, so
 * the line's read and write loops use poll() to wait under a single deadline counted from the
 * start of each call. waitForPeer holds until another program has opened the pseudo-terminal's
 * other side. hangUp closes the descriptor; the destructor calls it, and later writes then fail
 * while reads return nothing.
 */
#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace qorva {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left for poll(): -1 without a bound, 0 once the deadline has passed.
int millisecondsLeft(Clock::time_point start, int timeoutMs) {
    if (timeoutMs < 0) return -1;
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // With timeoutMs 500, 120 ms spent leaves 380; 600 ms spent leaves 0, so poll() returns at
    // once.
    return static_cast<int>(std::max<long long>(timeoutMs - spent, 0));
}

std::string systemReason() {
    return std::strerror(errno);
}

// The instrument's end on a file descriptor: a pseudo-terminal's master side or a device.
class PosixInstrumentLine : public InstrumentLine {
  public:
    PosixInstrumentLine(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~PosixInstrumentLine() override;
    PosixInstrumentLine(const PosixInstrumentLine&) = delete;
    PosixInstrumentLine& operator=(const PosixInstrumentLine&) = delete;

    const std::string& path() const override { return path_; }
    bool write(const std::string& bytes, int timeoutMs) override;
    std::string read(size_t count, int timeoutMs) override;
    bool waitForPeer(int timeoutMs) override;
    void hangUp() override;
    const std::string& lastError() const override { return lastError_; }

  private:
    int fd_;
    std::string path_;
    std::string lastError_;
};

} // namespace

std::unique_ptr<InstrumentLine> CreatePseudoTerminalInstrument(std::string& error) {
    // grantpt and unlockpt have to succeed before another program can open the terminal's other
    // side, whose name ptsname gives. That name becomes the line's path.
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        error = "cannot create a pseudo-terminal: " + systemReason();
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixInstrumentLine>(fd, ptsname(fd));
}

std::unique_ptr<InstrumentLine> OpenInstrumentDevice(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open '" + path + "': " + systemReason();
        return nullptr;
    }
    return std::make_unique<PosixInstrumentLine>(fd, path);
}

PosixInstrumentLine::~PosixInstrumentLine() {
    hangUp();
}

bool PosixInstrumentLine::write(const std::string& bytes, int timeoutMs) {
    const auto start = Clock::now();
    size_t done = 0;
    while (done < bytes.size()) {
        if (fd_ < 0) {
            lastError_ = "the line is closed";
            return false;
        }
        // Partial writes advance done. EAGAIN, EINTR and a zero-byte write fall through and wait
        // for room.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lastError_ = systemReason();
            return false;
        }
        pollfd room{fd_, POLLOUT, 0};
        // A timeout (0) and a poll error (-1) both end the write, and the bytes already sent stay
        // sent.
        if (poll(&room, 1, millisecondsLeft(start, timeoutMs)) <= 0) {
            lastError_ = "no room on the line in time";
            return false;
        }
    }
    return true;
}

// Returns up to count bytes, possibly fewer or none: a timeout, end of file or a read error ends
// the loop without setting lastError_. Each read asks for at most the 4096-byte buffer and no more
// than is still wanted.
std::string PosixInstrumentLine::read(size_t count, int timeoutMs) {
    const auto start = Clock::now();
    std::string out;
    char buffer[4096];
    while (fd_ >= 0 && out.size() < count) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, millisecondsLeft(start, timeoutMs)) <= 0) break;
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - out.size()));
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// The master side reports a hang-up while nobody has the other side open, but only once
// it has been opened: a first open and close of our own starts that.
bool PosixInstrumentLine::waitForPeer(int timeoutMs) {
    const auto start = Clock::now();
    // The open and close succeed only when path_ can be opened, such as the pseudo-terminal's
    // other side; otherwise the loop waits without that first open.
    const int once = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (once >= 0) ::close(once);
    for (;;) {
        pollfd p{fd_, POLLOUT, 0};
        // Checked every 20 ms with a zero-timeout poll, so the wait can go past the deadline by
        // about one sleep.
        if (poll(&p, 1, 0) > 0 && !(p.revents & POLLHUP)) return true;
        if (millisecondsLeft(start, timeoutMs) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PosixInstrumentLine::hangUp() {
    if (fd_ >= 0) ::close(fd_);
    // Setting -1 makes a second call a no-op, which matters because the destructor calls this
    // again after an explicit hang-up.
    fd_ = -1;
}

} // namespace qorva
