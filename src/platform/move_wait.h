#pragma once
// How long a target needs after a cursor move before it takes the next characters. Some
// applications take a move only well after it arrives, and characters sent meanwhile
// overtake it: the value lands in the cell before. The waits were measured per application
// and desktop, with a margin for a loaded machine; an application the table does not know
// gets the longest of them.
#include "platform/focused_application.h"

namespace qorva {

// The extra milliseconds after a cursor move for the application on that desktop.
int MoveWaitFor(DesktopKind desktop, const FocusedApplication& application);

// True when the application is the one name stands for: its WM_CLASS instance or class, or
// its Wayland app id, ignoring case; never its title.
bool IsApplication(const FocusedApplication& application, const std::string& name);

} // namespace qorva
