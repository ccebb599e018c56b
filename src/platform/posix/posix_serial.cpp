// Serial lines through termios.
#include "platform/posix/posix_serial.h"
#include "platform/posix/termios_settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

// Rates without a B-constant go through the kernel's arbitrary-rate interface, which
// lives in a unit of its own because its headers clash with <termios.h>.
bool SetArbitraryBitRate(int fd, int bitRate);

namespace {

tcflag_t characterSize(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    }
    return CS8;
}

} // namespace

speed_t StandardSpeed(int bitRate) {
    switch (bitRate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 500000:
        return B500000;
    case 1000000:
        return B1000000;
    }
    return 0;
}

termios TermiosFor(const LineSettings& s, termios tio) {
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= characterSize(s.dataBits);
    if (s.parity != Parity::None) tio.c_cflag |= PARENB;
    if (s.parity == Parity::Odd || s.parity == Parity::Mark) tio.c_cflag |= PARODD;
    if (s.parity == Parity::Mark || s.parity == Parity::Space) tio.c_cflag |= CMSPAR;
    if (s.stopBits != StopBits::One) tio.c_cflag |= CSTOPB;
    if (s.rtsCtsFlow) tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoffFlow) tio.c_iflag |= IXON | IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (const speed_t speed = StandardSpeed(s.bitRate)) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
    return tio;
}

namespace {

// The categories of errno values: on an open line a vanished device reads as gone.
LineError::Kind kindOf(int error, LineCall call) {
    switch (error) {
    case ENOENT:
        return LineError::Kind::Missing;
    case ENODEV:
    case ENXIO:
        return call == LineCall::Open ? LineError::Kind::Missing : LineError::Kind::Gone;
    case EIO:
    case EPIPE:
        return LineError::Kind::Gone;
    case EBUSY:
    case EWOULDBLOCK:
        return LineError::Kind::Busy;
    case EACCES:
    case EPERM:
        return LineError::Kind::NoPermission;
    case ENOTTY:
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS:
        return LineError::Kind::NotSupported;
    }
    return LineError::Kind::Other;
}

LineError systemError(LineCall call) {
    const int error = errno;
    return LineError{call, kindOf(error, call), std::strerror(error)};
}

class PosixLine : public SerialLine {
  public:
    explicit PosixLine(int fd) : fd_(fd) {}
    ~PosixLine() override {
        flock(fd_, LOCK_UN);
        close(fd_);
    }

    bool applySettings(const LineSettings& s) override {
        termios current{};
        if (tcgetattr(fd_, &current) != 0) return fail(systemError(LineCall::Settings));
        const termios tio = TermiosFor(s, current);
        if (tcsetattr(fd_, TCSANOW, &tio) != 0) return fail(systemError(LineCall::Settings));
        if (!StandardSpeed(s.bitRate) && !SetArbitraryBitRate(fd_, s.bitRate))
            return fail(systemError(LineCall::Settings));
        return true;
    }

    // The kernel sizes its own queues; there is nothing to recommend.
    bool setQueueSizes(int, int) override { return true; }

    bool purge(bool input, bool output) override {
        if (!input && !output) return true;
        const int queues = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
        return tcflush(fd_, queues) == 0 || fail(systemError(LineCall::Purge));
    }

    // The kernel keeps no error state to clear; this reports the queue counts.
    void clearErrors(QueueCounts& counts) override {
        int in = 0, out = 0;
        if (ioctl(fd_, FIONREAD, &in) != 0) in = 0;
        if (ioctl(fd_, TIOCOUTQ, &out) != 0) out = 0;
        counts.waitingIn = in;
        counts.waitingOut = out;
    }

    // A pseudo-terminal whose other side closed reads as end of file or EIO, a
    // pulled USB adapter as EIO or ENODEV: all of them are a line that is gone.
    int read(char* buffer, int size) override {
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(size));
        if (n > 0) return static_cast<int>(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        if (n == 0 && !hungUp()) return 0;
        const std::string reason = n == 0 ? "the line hung up" : std::strerror(errno);
        fail(LineError{LineCall::Read, LineError::Kind::Gone, reason});
        return -1;
    }

    int write(const char* data, int size) override {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(size));
        if (n >= 0) return static_cast<int>(n);
        if (errno == EAGAIN || errno == EINTR) return 0;
        fail(systemError(LineCall::Write));
        return -1;
    }

    // Pseudo-terminals have no modem lines: they refuse as not supported.
    bool setDTR(bool on) override { return modemLine(LineCall::DTR, TIOCM_DTR, on); }
    bool setRTS(bool on) override { return modemLine(LineCall::RTS, TIOCM_RTS, on); }

  private:
    bool modemLine(LineCall call, int line, bool on) {
        return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0 || fail(systemError(call));
    }
    bool hungUp() const {
        pollfd state{fd_, POLLIN, 0};
        return poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL));
    }

    int fd_;
};

} // namespace

std::string SerialGroupFor(const std::string& device) {
    struct stat status {};
    const mode_t groupReadWrite = S_IRGRP | S_IWGRP;
    if (::stat(device.c_str(), &status) == 0 && status.st_gid != 0 &&
        (status.st_mode & groupReadWrite) == groupReadWrite)
        if (const group* owner = getgrgid(status.st_gid)) return owner->gr_name;
    return "dialout";
}

std::unique_ptr<SerialLine> PosixSerialPorts::open(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const LineError error = systemError(LineCall::Open);
        if (error.kind != LineError::Kind::NoPermission) return openFailed(error.kind, error.text);
        // Say how to get the permission: serial ports are opened by a group's members.
        const std::string group = SerialGroupFor(device);
        return openFailed(error.kind, error.text + " (join the group " + group +
                                          ": sudo adduser $USER " + group + ", then log in again)");
    }
    // Exclusive use: a lock against other programs (it holds for root as well), and the
    // terminal's exclusive mode against plain opens.
    const bool terminal = isatty(fd);
    if (!terminal || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        if (!terminal) return openFailed(LineError::Kind::NotSupported, "not a serial line");
        return openFailed(LineError::Kind::Busy, "the device is in use by another program");
    }
    ioctl(fd, TIOCEXCL);
    return std::make_unique<PosixLine>(fd);
}

} // namespace qorva
