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
    // The buttons of the row above the pages, left to right (START, STOP, close and the
    // hidden ones); each button's Layout.large says whether it is drawn larger.
    std::vector<TButton*> topRow;
    // What the top row is drawn on.
    PictureId topRowPicture = PictureId::Banner;
};

// The main window with `select` run, named after the page it shows; or a dialog.
struct WindowView {
    std::string name;
    std::function<void()> select;
    TForm* dialog = nullptr;
};

} // namespace qorva
