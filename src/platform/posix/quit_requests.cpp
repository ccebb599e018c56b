#include "platform/system.h"

#include <csignal>

namespace qorva {

namespace {

EventLoop* quitLoop = nullptr;
volatile std::sig_atomic_t quitRequested = 0;

// Only what is safe in a signal handler: a flag, and the loop's wake-up pipe.
void onQuitSignal(int) {
    quitRequested = 1;
    if (quitLoop) quitLoop->requestQuit();
}

} // namespace

void DeliverQuitRequests(EventLoop* loop) {
    quitLoop = loop;
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
    std::signal(SIGHUP, onQuitSignal);
    IgnoreClosedOutputs();
}

void IgnoreClosedOutputs() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool QuitRequested() {
    return quitRequested != 0;
}

} // namespace qorva
