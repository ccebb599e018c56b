#include "platform/system.h"

#include "platform/posix/posix_serial.h"
#include "platform/posix/real_time_event_loop.h"
#include "platform/posix/xdg_open_launcher.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace qorva {

std::unique_ptr<EventLoop> MakeRealTimeEventLoop() {
    return std::make_unique<RealTimeEventLoop>();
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

} // namespace qorva
