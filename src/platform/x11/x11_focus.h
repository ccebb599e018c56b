#pragma once
// The focused application on an X display: the window manager's active window
// (_NET_ACTIVE_WINDOW on the root) and its WM_CLASS and title. The source follows the
// root's and the active window's property changes (and the window's end) as the X server
// reports them, and reads a window's properties again only after such an event, not on
// every question.
#include "platform/focused_application.h"

#include <memory>
#include <string>

namespace qorva {

class X11FocusSource : public FocusSource {
  public:
    // nullptr and a one-line reason when the display cannot be opened.
    static std::unique_ptr<X11FocusSource> open(const std::string& display, std::string& error);
    ~X11FocusSource() override;

    FocusedApplication focused() override;
    DesktopKind desktop() const override { return DesktopKind::X11; }

  private:
    struct Connection;
    explicit X11FocusSource(std::unique_ptr<Connection> connection);
    // Takes the events the server sent since the last question; true when one of them may
    // have changed the answer.
    bool takeEvents();
    void readActiveWindow();

    std::unique_ptr<Connection> x_;
    FocusedApplication application_;
};

} // namespace qorva
