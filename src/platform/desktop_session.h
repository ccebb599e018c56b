#pragma once
// What the desktop gives the program, opened by the system's desktop backend: the
// keyboard port keys go to, the clipboard pictures go on, the font their captions are
// drawn in, and the beeper. The build's backend chooses how (X11, Wayland or uinput with
// a Qt Gui clipboard on Linux); the program asks only here.
#include "platform/beep.h"
#include "platform/desktop_keyboard.h"
#include "platform/focused_application.h"
#include "platform/picture_services.h"

#include <memory>
#include <string>
#include <vector>

namespace qorva {

class EventLoop;

// The --keys names of the desktop keyboard ports this build has.
std::vector<std::string> DesktopKeyNames();

// Opens the named port on the session's display or device; nullptr and a one-line reason
// when it cannot be used or this build does not have it.
std::unique_ptr<DesktopKeyboard> OpenDesktopKeyboard(const std::string& name, std::string& error);

class DesktopSession {
  public:
    virtual ~DesktopSession() = default;
    // The port keys go to, and its --keys name.
    virtual DesktopKeyboard& keyboard() = 0;
    virtual const std::string& keysName() const = 0;
    // The desktop's clipboard, served from the program's loop while it holds a picture.
    virtual PictureClipboard& clipboard() = 0;
    virtual Beeper& beeper() = 0;
    // Which application has the focus, as far as the desktop says; the keyboard port asks
    // it for the wait its target needs after a cursor move.
    virtual FocusSource& focus() = 0;
    // Why the desktop does not say which application has the focus; empty when it does.
    virtual const std::string& focusUnknownBecause() const = 0;
    // Why this port was taken (the session's choice), for the program to say.
    virtual const std::string& choice() const = 0;
};

// Opens the desktop: the keyboard port named (empty: the session's own choice: the
// Wayland compositor's keyboard, uinput, X11, as the session offers them), and the
// clipboard on loop. nullptr and the reason when there is no desktop to type into.
std::unique_ptr<DesktopSession> OpenDesktopSession(const std::string& keys, EventLoop& loop,
                                                   std::string& error);

// The caption font of the plate reader's pictures, the same on every machine of this
// system; it needs no display.
std::unique_ptr<CaptionFont> MakeCaptionFont();

} // namespace qorva
