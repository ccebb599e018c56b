#include "platform/system.h"
#include "platform/win32/windows_api.h"

#include <atomic>

namespace qorva {

namespace {

std::atomic<EventLoop*> quitLoop{nullptr};
std::atomic<bool> quitRequested{false};

// Runs on a thread of its own. Ctrl+C and Ctrl+Break ask the loop to quit and the
// program closes as it does on a signal. For a console closed, a log-off or a shut-down
// the system ends the process once this returns, so it waits instead: the program's
// own close (queued records saved) ends the process, within the system's grace time.
BOOL WINAPI onConsoleControl(DWORD event) {
    quitRequested = true;
    if (EventLoop* loop = quitLoop.load()) loop->requestQuit();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void DeliverQuitRequests(EventLoop* loop) {
    quitLoop = loop;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

// A write to a closed pipe fails with an error on Windows; nothing ends the program.
void IgnoreClosedOutputs() {}

bool QuitRequested() {
    return quitRequested;
}

} // namespace qorva
