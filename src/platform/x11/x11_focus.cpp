/*
 * Reports which application has the focus on an X display: the window manager's active window,
 * with its class and title. open connects and watches the root's property changes. focused drains
 * pending events through takeEvents and rereads only when one of them may change the answer, or on
 * the first call. The reread, readActiveWindow, also moves the property watch to the new active
 * window. The Connection holds the display, the interned atoms and the flags shared with the
 * I/O-error exit handler.
 */
#include "platform/x11/x11_focus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qorva {

namespace {

// A window may be gone by the time its properties are read; that error means only that
// no application has the focus, so it is ignored for the length of the read.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Silences X errors while it exists. Syncing on entry keeps errors of earlier requests out of the
// ignored span, and syncing on exit delivers the reads' errors to ignoreError before the previous
// handler is restored.
class IgnoredErrors {
  public:
    explicit IgnoredErrors(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(ignoreError);
    }
    ~IgnoredErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoredErrors(const IgnoredErrors&) = delete;
    IgnoredErrors& operator=(const IgnoredErrors&) = delete;

  private:
    Display* display_;
    XErrorHandler previous_;
};

std::string textProperty(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        !data)
        return "";
    // Only 8-bit data is taken as text; a property in another format gives an empty string, as a
    // missing one does.
    std::string text(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
    XFree(data);
    return text;
}

} // namespace

struct X11FocusSource::Connection {
    Display* display = nullptr;
    Window root = None;
    Window active = None;
    Atom activeWindow = None, wmName = None, utf8 = None;
    bool dirty = true; // the properties must be read again
    bool lost = false; // the display went away: the focus is unknown from then on
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

std::unique_ptr<X11FocusSource> X11FocusSource::open(const std::string& display,
                                                     std::string& error) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!connection->display) {
        error = "cannot open the X display '" + display + "'";
        return nullptr;
    }
    Display* d = connection->display;
    connection->root = DefaultRootWindow(d);
    connection->activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    connection->wmName = XInternAtom(d, "_NET_WM_NAME", False);
    connection->utf8 = XInternAtom(d, "UTF8_STRING", False);
    XSelectInput(d, connection->root, PropertyChangeMask);
    return std::unique_ptr<X11FocusSource>(new X11FocusSource(std::move(connection)));
}

// Xlib's own handlers print "X connection to :0 broken" and end the process; a lost
// display only makes the focus unknown (the keyboard port reports the loss).
X11FocusSource::X11FocusSource(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {
    // The exit handler marks the connection lost; from then on focused returns an unknown answer
    // without reading the display.
    XSetIOErrorHandler([](Display*) { return 0; });
    XSetIOErrorExitHandler(
        x_->display,
        [](Display*, void* connection) { static_cast<Connection*>(connection)->lost = true; },
        x_.get());
}

X11FocusSource::~X11FocusSource() = default;

bool X11FocusSource::takeEvents() {
    bool changed = false;
    while (XPending(x_->display)) {
        XEvent event;
        XNextEvent(x_->display, &event);
        // The active window's end, a property change on it, or a change of _NET_ACTIVE_WINDOW on
        // the root marks the answer stale; other events are read and dropped.
        if (event.type == DestroyNotify && event.xdestroywindow.window == x_->active)
            changed = true;
        if (event.type != PropertyNotify) continue;
        const XPropertyEvent& property = event.xproperty;
        if (property.window == x_->root ? property.atom == x_->activeWindow
                                        : property.window == x_->active)
            changed = true;
    }
    return changed;
}

void X11FocusSource::readActiveWindow() {
    Display* d = x_->display;
    IgnoredErrors ignored(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = None;
    // The root's property must hold exactly one 32-bit window; anything else, such as no window
    // manager setting it, counts as unmanaged. Xlib hands back format-32 data as longs, hence the
    // cast below.
    const bool managed = XGetWindowProperty(d, x_->root, x_->activeWindow, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data) == Success &&
                         data && format == 32 && count == 1;
    if (managed) active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    // Events are selected only on the current active window, so the old one is unwatched before
    // the new one is watched.
    if (active != x_->active) {
        if (x_->active != None) XSelectInput(d, x_->active, NoEventMask);
        if (active != None) XSelectInput(d, active, PropertyChangeMask | StructureNotifyMask);
        x_->active = active;
    }
    // Without a window manager that names the active window the desktop does not say.
    application_ = FocusedApplication{};
    if (!managed || x_->lost) return;
    application_.known = true;
    if (active == None) return;
    XClassHint hint{};
    if (XGetClassHint(d, active, &hint)) {
        application_.instance = hint.res_name ? hint.res_name : "";
        application_.className = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    application_.title = textProperty(d, active, x_->wmName, x_->utf8);
    // A window without a UTF-8 _NET_WM_NAME falls back to the older WM_NAME string.
    if (application_.title.empty())
        application_.title = textProperty(d, active, XA_WM_NAME, XA_STRING);
}

FocusedApplication X11FocusSource::focused() {
    if (x_->lost) return {};
    // The first call always reads, because dirty starts true.
    if (takeEvents() || x_->dirty) {
        x_->dirty = false;
        readActiveWindow();
    }
    return application_;
}

} // namespace qorva
