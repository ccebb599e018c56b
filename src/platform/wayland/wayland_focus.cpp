/*
 * Asks a Wayland compositor, through the wlr foreign-toplevel protocol, which window has the
 * focus. open connects, binds the manager and makes two round trips so the first toplevels and
 * their state arrive. Each focused() call then reads pending events without blocking, drops closed
 * windows and reports the activated toplevel. Listener callbacks write straight into Toplevel
 * records owned by the Connection.
 */
#include "platform/wayland/wayland_focus.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <list>
#include <poll.h>

namespace qorva {

namespace {

// One toplevel window as the compositor describes it; a description is complete at "done".
struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string appId, title;
    bool activated = false;
    bool closed = false;
};

} // namespace

struct WaylandFocusSource::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    // A std::list rather than a vector, because each Toplevel's address is registered as listener
    // data and must never move when other records are added or removed.
    std::list<Toplevel> toplevels;
    // Set once event handling fails; from then on focused() reports nothing known and never
    // touches the display again.
    bool lost = false;

    ~Connection() {
        for (Toplevel& toplevel : toplevels)
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
        if (manager) zwlr_foreign_toplevel_manager_v1_destroy(manager);
        if (registry) wl_registry_destroy(registry);
        if (display) wl_display_disconnect(display);
    }
};

namespace {

using Connection = WaylandFocusSource::Connection;

Toplevel& toplevelOf(void* data) {
    return *static_cast<Toplevel*>(data);
}

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    toplevelOf(data).title = title ? title : "";
}
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    toplevelOf(data).appId = appId ? appId : "";
}
void onOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
// The array holds 32-bit state values. Only the presence of the activated value matters, so a
// window that loses focus arrives with an array lacking it and reads false.
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    bool activated = false;
    const auto* state = static_cast<const uint32_t*>(states->data);
    for (size_t k = 0; k < states->size / sizeof(uint32_t); ++k)
        if (state[k] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) activated = true;
    toplevelOf(data).activated = activated;
}
void onDone(void*, zwlr_foreign_toplevel_handle_v1*) {}
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    toplevelOf(data).closed = true;
}

const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener{
    onTitle, onAppId, onOutput, onOutput, onState, onDone, onClosed};

void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle) {
    auto& connection = *static_cast<Connection*>(data);
    Toplevel& toplevel = connection.toplevels.emplace_back();
    toplevel.handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, &toplevel);
}
void onFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener{onToplevel, onFinished};

// Binds only the first foreign-toplevel manager announced, at version 1, and ignores later ones.
// The Connection goes along as data so that onToplevel can append to its list.
void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& connection = *static_cast<Connection*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0 ||
        connection.manager)
        return;
    connection.manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, 1));
    zwlr_foreign_toplevel_manager_v1_add_listener(connection.manager, &kManagerListener,
                                                  &connection);
}
void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

// Reads and handles what the compositor sent, without waiting for more.
bool takeEvents(Connection& connection) {
    wl_display* display = connection.display;
    // The non-blocking read sequence: prepare_read fails while queued events wait, so those are
    // dispatched first. After a successful prepare, every path must either read_events or
    // cancel_read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    // EAGAIN only means the outgoing buffer is full, not that the connection is lost; any other
    // flush error cancels the prepared read and fails.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd ready{wl_display_get_fd(display), POLLIN, 0};
    // With a zero timeout, poll only checks whether bytes wait on the socket and never blocks.
    if (poll(&ready, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0) return false;
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

// A closed window's handle is let go once the compositor said so.
void forgetClosed(Connection& connection) {
    connection.toplevels.remove_if([](const Toplevel& toplevel) {
        // The handle is destroyed in the same pass that erases its record, so no event can later
        // reach a freed Toplevel.
        if (toplevel.closed) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
        return toplevel.closed;
    });
}

} // namespace

std::unique_ptr<WaylandFocusSource> WaylandFocusSource::open(const std::string& display,
                                                             std::string& error) {
    auto connection = std::make_unique<Connection>();
    connection->display = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!connection->display) {
        error = "no Wayland compositor to ask which window has the focus";
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
    // The globals, then the toplevels the manager announces at once.
    wl_display_roundtrip(connection->display);
    if (!connection->manager) {
        error = "the compositor does not say which window has the focus";
        return nullptr;
    }
    // The second round trip waits for the title, app_id and state events of the toplevels
    // announced during the first.
    wl_display_roundtrip(connection->display);
    return std::unique_ptr<WaylandFocusSource>(new WaylandFocusSource(std::move(connection)));
}

WaylandFocusSource::WaylandFocusSource(std::unique_ptr<Connection> connection)
    : wayland_(std::move(connection)) {}

WaylandFocusSource::~WaylandFocusSource() = default;

FocusedApplication WaylandFocusSource::focused() {
    // The failure is remembered, so a lost compositor costs one failed read and every later call
    // returns an empty FocusedApplication.
    if (!wayland_->lost && !takeEvents(*wayland_)) wayland_->lost = true;
    if (wayland_->lost) return {};
    forgetClosed(*wayland_);
    FocusedApplication application;
    application.known = true;
    // known stays true even when no window is activated, with instance and title left empty. When
    // several report activated, the last in announcement order wins.
    for (const Toplevel& toplevel : wayland_->toplevels) {
        if (!toplevel.activated) continue;
        application.instance = toplevel.appId;
        application.title = toplevel.title;
    }
    return application;
}

} // namespace qorva
