/*
 * Supplies the POSIX implementations of the platform interfaces: the event loop, a pipe-based loop
 * wake-up, serial ports and the shell launcher. It also reads the process's resident memory and
 * age from /proc.
 */
#include "platform/system.h"

#include "platform/posix/posix_serial.h"
#include "platform/posix/real_time_event_loop.h"
#include "platform/posix/wake_pipe.h"
#include "platform/posix/xdg_open_launcher.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace qorva {

namespace {

class PipeWakeup : public LoopWakeup {
  public:
    void wake() override { pipe_.wake(); }
    void drain() override { pipe_.drain(); }
    // The loop waits on the pipe's read end; wake() makes it readable and drain() empties it
    // again.
    intptr_t handle() const override { return pipe_.readEnd(); }

  private:
    WakePipe pipe_;
};

} // namespace

std::unique_ptr<EventLoop> MakeRealTimeEventLoop() {
    return std::make_unique<RealTimeEventLoop>();
}

std::unique_ptr<LoopWakeup> MakeLoopWakeup() {
    return std::make_unique<PipeWakeup>();
}

std::unique_ptr<SerialPorts> MakeSystemSerialPorts() {
    return std::make_unique<PosixSerialPorts>();
}

std::unique_ptr<ShellLauncher> MakeSystemLauncher() {
    return std::make_unique<XdgOpenLauncher>();
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    // The fields after the command name in parentheses; the start time is the 20th, in
    // the kernel's clock ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int k = 0; k < 20; ++k) fields >> field;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    // A start of 250000 ticks at 100 ticks per second is 2500 s after boot. With 3000.5 s since
    // boot, the process is 500.5 s old.
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) / 1e9 - started;
}

} // namespace qorva
