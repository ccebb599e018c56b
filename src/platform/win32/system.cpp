/*
 * Supplies the Windows version of each platform factory and the process's own figures. Each Make
 * function returns the Windows class behind its interface. The rest read the working set and the
 * time since the process began.
 */
#include "platform/system.h"

#include "platform/win32/com_serial.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/shell_launcher.h"
#include "platform/win32/windows_api.h"

#include <psapi.h>

namespace qorva {

namespace {

// A manual-reset event: after wake() it stays signalled until drain() resets it, so a wake that
// comes between waits is not lost. handle() gives -1 when the event could not be made.
class EventWakeup : public LoopWakeup {
  public:
    EventWakeup() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    void wake() override {
        if (event_.valid()) SetEvent(event_.get());
    }
    void drain() override {
        if (event_.valid()) ResetEvent(event_.get());
    }
    intptr_t handle() const override {
        return event_.valid() ? reinterpret_cast<intptr_t>(event_.get()) : -1;
    }

  private:
    OwnedHandle event_;
};

} // namespace

std::unique_ptr<EventLoop> MakeRealTimeEventLoop() {
    return std::make_unique<MessageQueueLoop>();
}

std::unique_ptr<LoopWakeup> MakeLoopWakeup() {
    return std::make_unique<EventWakeup>();
}

std::unique_ptr<SerialPorts> MakeSystemSerialPorts() {
    return std::make_unique<ComSerialPorts>();
}

std::unique_ptr<ShellLauncher> MakeSystemLauncher() {
    return std::make_unique<ShellExecuteLauncher>();
}

// Ordinal 0 is COM1.
std::string DefaultDevicePath(int ordinal) {
    // Ordinal 2 gives "COM3".
    return "COM" + std::to_string(ordinal + 1);
}

long ResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    // Bytes become KiB, rounded down: 10,240,000 gives 10,000. The result is -1 when the query
    // fails.
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

double SecondsSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIMEs count 100 ns units, so 25,000,000 ticks give 2.5 seconds. The result is 0 when the
    // process times cannot be read.
    return static_cast<double>(ticks(now) - ticks(created)) / 1e7;
}

} // namespace qorva
