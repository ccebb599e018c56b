#pragma once
// The window of the program, from the view the build chose (QORVA_VIEW: the Qt view in
// gui/qt, none for a build without a window). A view renders the control tree the program
// gives it and turns what the user does into the controls' own events; it decides nothing.
#include "platform/beep.h"
#include "platform/event_loop.h"
#include "platform/window_contents.h"
#include "platform/window_system.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qorva {

class View {
  public:
    virtual ~View() = default;
    // The core's loop over the view's own events, so the window answers during every wait.
    virtual EventLoop& loop() = 0;
    // The modal forms, file dialogs, the serial-device chooser and message boxes.
    virtual WindowSystem& windows() = 0;
    virtual Beeper& beeper() = 0;
    // Shows the main window and runs until it closes or a quit is requested; the
    // program's close (settings written) runs once either way.
    virtual void run(const MainWindowContents& contents,
                     const std::function<void()>& closeProgram) = 0;
    // Writes DIR/<form>-<view>.png for each view, making DIR and its parents when they are
    // missing: the main window with the view's pages chosen, or a dialog. False with the
    // system's reason when the folder cannot be made or a file cannot be written.
    virtual bool screenshots(const MainWindowContents& contents,
                             const std::vector<WindowView>& views, const std::string& dir,
                             std::string& error) = 0;
};

// The view on the screen, or drawn offscreen for screenshots; nullptr when this build has
// no view.
std::unique_ptr<View> MakeView(bool offscreen);

// qorva-bench --window: the window's start, memory and latency figures; 0 when they were
// measured, 1 when the run could not be made, 2 when this build has no view.
int WindowBenchmark();

} // namespace qorva
