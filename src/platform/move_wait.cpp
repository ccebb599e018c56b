#include "platform/move_wait.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qorva {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

struct MoveWaitRow {
    DesktopKind desktop;
    std::string_view identityPrefix; // of the WM_CLASS instance or class, or the app id
    int ms;
};

// LibreOffice names its windows "libreoffice-calc", "libreoffice-writer"... (its WM_CLASS
// class, its Wayland app id) on every toolkit, and "soffice" in older releases; the toolkits
// cannot be told apart by it, so its rows hold for the slowest one, GTK 3. Measured with
// Calc 7.4 on GTK 3, 100 records at once, paced and in bursts, on a loaded machine (2
// cores, load 7 to 12): 60 ms left 139 to 153 of 200 cells wrong, 100 ms up to 39, 150 ms
// up to 56, 220 ms and 300 ms none. The row takes 300 ms, a margin over the longest
// wait that still failed.
constexpr std::array kMoveWaits{
    MoveWaitRow{DesktopKind::X11, "libreoffice", 300},
    MoveWaitRow{DesktopKind::X11, "soffice", 300},
    MoveWaitRow{DesktopKind::Wayland, "libreoffice", 300},
    MoveWaitRow{DesktopKind::Wayland, "soffice", 300},
};

// What an application the table does not know waits: the longest wait of the table.
constexpr int kUnknownApplicationMoveWait = 300;

bool identityStartsWith(const FocusedApplication& application, std::string_view prefix) {
    return startsWith(lower(application.instance), prefix) ||
           startsWith(lower(application.className), prefix);
}

} // namespace

int MoveWaitFor(DesktopKind desktop, const FocusedApplication& application) {
    if (!application.known) return kUnknownApplicationMoveWait;
    for (const MoveWaitRow& row : kMoveWaits)
        if (row.desktop == desktop && identityStartsWith(application, row.identityPrefix))
            return row.ms;
    return kUnknownApplicationMoveWait;
}

bool IsApplication(const FocusedApplication& application, const std::string& name) {
    const std::string wanted = lower(name);
    return application.known && !wanted.empty() &&
           (lower(application.instance) == wanted || lower(application.className) == wanted);
}

} // namespace qorva
