#pragma once
// The focused application on a Wayland desktop, through the wlroots foreign-toplevel
// protocol (zwlr_foreign_toplevel_manager_v1, which sway offers): the compositor tells of
// every toplevel window its app id, title and whether it is activated. The source reads
// what the compositor sent since the last question, without waiting. A compositor without
// the protocol leaves the focus unknown.
#include "platform/focused_application.h"

#include <memory>
#include <string>

namespace qorva {

class WaylandFocusSource : public FocusSource {
  public:
    // display: a socket name or path as WAYLAND_DISPLAY takes it; empty for the session's.
    // nullptr and a one-line reason when there is no compositor or it lacks the protocol.
    static std::unique_ptr<WaylandFocusSource> open(const std::string& display, std::string& error);
    ~WaylandFocusSource() override;

    FocusedApplication focused() override;
    DesktopKind desktop() const override { return DesktopKind::Wayland; }

    struct Connection;

  private:
    explicit WaylandFocusSource(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> wayland_;
};

} // namespace qorva
