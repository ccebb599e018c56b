#pragma once
// The event loop in real time on the thread's message queue: it waits for a waitable
// timer set to the next deadline, a wake-up event, or a message (which it dispatches, so
// windows and the clipboard are served while it waits).
#include "platform/event_loop.h"
#include "platform/win32/windows_api.h"

namespace qorva {

class MessageQueueLoop : public EventLoop {
  public:
    MessageQueueLoop();
    int64_t now() const override;

  protected:
    void waitUntil(int64_t deadline) override;
    void wake() override;

  private:
    void dispatchMessages();
    int64_t startMs_;
    OwnedHandle timer_;
    OwnedHandle wakeEvent_;
};

} // namespace qorva
