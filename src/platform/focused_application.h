#pragma once
// Which application has the keyboard focus, as the desktop tells it: the identity an
// application keeps whatever its window shows (X11's WM_CLASS instance and class, a Wayland
// app id, a Windows program's image name) and its window's title. A desktop that does not say
// leaves it unknown.
#include <string>

namespace qorva {

struct FocusedApplication {
    bool known = false;    // false: the desktop does not say which window has the focus
    std::string instance;  // WM_CLASS instance, the Wayland app id, the image without ".exe"
    std::string className; // WM_CLASS class, the image's file name; empty under Wayland
    std::string title;
    bool operator==(const FocusedApplication&) const = default;
};

// The desktop a focus source watches, as the table of move waits names it.
enum class DesktopKind { Unknown, X11, Wayland, Windows };

class FocusSource {
  public:
    virtual ~FocusSource() = default;
    // The application that has the focus now; cheap enough to ask before every cursor move.
    virtual FocusedApplication focused() = 0;
    virtual DesktopKind desktop() const = 0;
};

// A desktop that says nothing: every application is unknown.
class UnknownFocus : public FocusSource {
  public:
    FocusedApplication focused() override { return {}; }
    DesktopKind desktop() const override { return DesktopKind::Unknown; }
};

// A focus that tests set by hand.
class FixedFocus : public FocusSource {
  public:
    explicit FixedFocus(DesktopKind kind = DesktopKind::X11) : kind_(kind) {}
    FocusedApplication focused() override { return application; }
    DesktopKind desktop() const override { return kind_; }
    FocusedApplication application;

  private:
    DesktopKind kind_;
};

} // namespace qorva
