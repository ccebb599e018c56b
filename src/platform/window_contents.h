#pragma once
// What a window system shows of the program, as controls: the main window's parts, and
// the views a picture of every window goes through (each page chosen in turn, then
// each dialog).
#include "platform/controls.h"

#include <functional>
#include <string>
#include <vector>

namespace qorva {

struct MainWindowContents {
    TForm& form;
    TMainMenu& menu;
    TPageControl& pages;
    TStatusBar& statusBar;
    // Buttons of the top row shown larger than the rest (START, STOP, close).
    std::vector<const TButton*> largeButtons;
};

// The main window with `select` run, named after the page it shows; or a dialog.
struct WindowView {
    std::string name;
    std::function<void()> select;
    TForm* dialog = nullptr;
};

} // namespace qorva
