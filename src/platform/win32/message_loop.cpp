/*
 * Runs the real-time event loop on the thread's message queue. Time is milliseconds since
 * construction. waitUntil alternates between dispatching the queued messages and a
 * MsgWaitForMultipleObjectsEx wait on a one-shot timer, the wake event and new input, until the
 * deadline passes or a quit is requested.
 */
#include "platform/win32/message_loop.h"

namespace qorva {

namespace {

int64_t steadyMs() {
    return static_cast<int64_t>(GetTickCount64());
}

} // namespace

// The timer is manual-reset and armed anew on each round. The event is auto-reset, so it clears
// itself when a wait returns for it and one wake() ends one wait.
MessageQueueLoop::MessageQueueLoop()
    : startMs_(steadyMs()), timer_(CreateWaitableTimerW(nullptr, TRUE, nullptr)),
      wakeEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

int64_t MessageQueueLoop::now() const {
    return steadyMs() - startMs_;
}

void MessageQueueLoop::dispatchMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT becomes requestQuit; the messages behind it stay queued.
        if (message.message == WM_QUIT) {
            requestQuit();
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MessageQueueLoop::waitUntil(int64_t deadline) {
    while (!quitRequested()) {
        dispatchMessages();
        const int64_t remaining = deadline - now();
        if (remaining <= 0 || quitRequested()) return;
        // Relative due times are negative, in 100 ns units.
        LARGE_INTEGER due;
        // 250 ms remaining gives -2,500,000.
        due.QuadPart = -remaining * 10000;
        HANDLE waits[2];
        DWORD count = 0;
        if (timer_.valid() && SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE))
            waits[count++] = timer_.get();
        if (wakeEvent_.valid()) waits[count++] = wakeEvent_.get();
        // With the timer armed, the timer ends the wait and the timeout is INFINITE. Without it,
        // the remaining milliseconds bound the wait directly.
        const DWORD bound =
            count && waits[0] == timer_.get() ? INFINITE : static_cast<DWORD>(remaining);
        // MWMO_INPUTAVAILABLE makes messages already in the queue end the wait too; the next round
        // dispatches them.
        MsgWaitForMultipleObjectsEx(count, waits, bound, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void MessageQueueLoop::wake() {
    if (wakeEvent_.valid()) SetEvent(wakeEvent_.get());
}

} // namespace qorva
