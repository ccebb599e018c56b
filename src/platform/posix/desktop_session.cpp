// The Linux desktop: keys through the Wayland compositor's virtual keyboard, uinput or
// XTest, each where this build has it; pictures on the X display's clipboard through Qt
// Gui; captions drawn with Qt's font engine; beeps on the terminal.
#include "platform/desktop_session.h"

#if QORVA_HAVE_QT_PICTURES
#include "platform/qt/qt_pictures.h"
#endif
#if QORVA_HAVE_X11
#include "platform/x11/x11_focus.h"
#include "platform/x11/x11_keyboard.h"
#endif
#if QORVA_HAVE_UINPUT
#include "platform/uinput/uinput_keyboard.h"
#endif
#if QORVA_HAVE_WAYLAND
#include "platform/wayland/wayland_focus.h"
#include "platform/wayland/wayland_keyboard.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace qorva {

namespace {

std::string sessionVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool haveDesktopKeys(const std::string& name) {
    const auto names = DesktopKeyNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

class LinuxDesktopSession : public DesktopSession {
  public:
    LinuxDesktopSession(std::unique_ptr<DesktopKeyboard> keyboard, std::string keysName,
                        std::string choice)
        : keyboard_(std::move(keyboard)), keysName_(std::move(keysName)),
          choice_(std::move(choice)) {}

    // Pictures go on the X display's clipboard through a Qt Gui application (the
    // window's, when it runs); without an X display, or in a build without Qt Gui, they
    // are kept in memory.
    bool openClipboard([[maybe_unused]] EventLoop& loop, [[maybe_unused]] std::string& error) {
#if QORVA_HAVE_QT_PICTURES
        if (sessionVariable("DISPLAY").empty()) return true;
        gui_ = QtGuiSession::adoptRunning();
        if (!gui_) gui_ = QtGuiSession::start("xcb", error);
        if (!gui_) return false;
        desktopClipboard_ = std::make_unique<QtClipboard>(*gui_, loop);
#endif
        return true;
    }

    DesktopKeyboard& keyboard() override {
        return *keyboard_;
    }
    const std::string& keysName() const override {
        return keysName_;
    }
    PictureClipboard& clipboard() override {
#if QORVA_HAVE_QT_PICTURES
        if (desktopClipboard_) return *desktopClipboard_;
#endif
        return keptPictures_;
    }
    Beeper& beeper() override {
        return beeper_;
    }
    FocusSource& focus() override {
        return focus_ ? *focus_ : unknownFocus_;
    }

    // A Wayland session's compositor names the activated window where it offers the
    // foreign-toplevel protocol; the windows on its X display are only some of them. On an
    // X desktop the window manager names the active window. Elsewhere the focus stays
    // unknown, and the reason is said.
    void openFocusSource() {
        std::string error = "this build cannot ask the desktop which window has the focus";
        if (!sessionVariable("WAYLAND_DISPLAY").empty()) {
#if QORVA_HAVE_WAYLAND
            focus_ = WaylandFocusSource::open("", error);
#endif
        } else if (!sessionVariable("DISPLAY").empty()) {
#if QORVA_HAVE_X11
            focus_ = X11FocusSource::open(sessionVariable("DISPLAY"), error);
#endif
        }
        if (!focus_) focusUnknownBecause_ = "the focused application is unknown: " + error;
        keyboard_->setFocusSource(&focus());
    }
    const std::string& focusUnknownBecause() const override {
        return focusUnknownBecause_;
    }
    const std::string& choice() const override {
        return choice_;
    }

  private:
    std::unique_ptr<DesktopKeyboard> keyboard_;
    std::string keysName_, choice_;
#if QORVA_HAVE_QT_PICTURES
    std::unique_ptr<QtGuiSession> gui_;
    std::unique_ptr<QtClipboard> desktopClipboard_;
#endif
    std::unique_ptr<FocusSource> focus_;
    UnknownFocus unknownFocus_;
    std::string focusUnknownBecause_;
    RecordingClipboard keptPictures_;
    TerminalBeeper beeper_{std::cerr};
};

// The session's own port: on a Wayland session the compositor's virtual keyboard, uinput
// when the compositor offers none; X11 when an X display is reachable.
std::unique_ptr<LinuxDesktopSession> openSessionKeyboard(std::string& error) {
    std::string refusals;
    const auto take = [&](const std::string& port,
                          const std::string& reason) -> std::unique_ptr<LinuxDesktopSession> {
        if (!haveDesktopKeys(port)) return nullptr;
        std::string refusal;
        auto keyboard = OpenDesktopKeyboard(port, refusal);
        if (!keyboard) {
            refusals += "; " + port + ": " + refusal;
            return nullptr;
        }
        return std::make_unique<LinuxDesktopSession>(
            std::move(keyboard), port, "keys through " + port + ": " + reason + refusals);
    };
    if (!sessionVariable("WAYLAND_DISPLAY").empty()) {
        if (auto session = take("wayland", "the Wayland compositor offers a virtual keyboard"))
            return session;
        if (auto session = take("uinput", "a Wayland session")) return session;
    }
    if (!sessionVariable("DISPLAY").empty()) {
        if (auto session = take("x11", "an X display is reachable")) return session;
    }
    error = "no desktop session to type into" + refusals;
    return nullptr;
}

} // namespace

std::vector<std::string> DesktopKeyNames() {
    std::vector<std::string> names;
#if QORVA_HAVE_X11
    names.push_back("x11");
#endif
#if QORVA_HAVE_WAYLAND
    names.push_back("wayland");
#endif
#if QORVA_HAVE_UINPUT
    names.push_back("uinput");
#endif
    return names;
}

std::unique_ptr<DesktopKeyboard> OpenDesktopKeyboard(const std::string& name, std::string& error) {
#if QORVA_HAVE_X11
    if (name == "x11") return X11Keyboard::open(sessionVariable("DISPLAY"), error);
#endif
#if QORVA_HAVE_WAYLAND
    if (name == "wayland") return WaylandKeyboard::open("", error);
#endif
#if QORVA_HAVE_UINPUT
    if (name == "uinput") return UinputKeyboard::open(error);
#endif
    error = "this build has no " + name + " keyboard port";
    return nullptr;
}

std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& keys, EventLoop& loop,
                                                   std::string& error) {
    std::unique_ptr<LinuxDesktopSession> session;
    if (keys.empty()) {
        session = openSessionKeyboard(error);
    } else if (auto keyboard = OpenDesktopKeyboard(keys, error)) {
        session = std::make_unique<LinuxDesktopSession>(std::move(keyboard), keys, "");
    }
    if (!session || !session->openClipboard(loop, error)) return nullptr;
    session->openFocusSource();
    return session;
}

std::unique_ptr<CaptionFont> MakeCaptionFont() {
#if QORVA_HAVE_QT_PICTURES
    return std::make_unique<QtCaptionFont>();
#else
    return std::make_unique<BlankCaptionFont>();
#endif
}

} // namespace qorva
