#pragma once
// QORVA with its Qt window: one Qt application on the GUI thread, the core's loop over
// Qt's, the windows, and the desktop's beep.
#include "gui/qt/qt_event_loop.h"
#include "gui/qt/windows.h"
#include "gui/view.h"
#include "platform/beep.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qorva::gui {

class QtBeeper : public Beeper {
  public:
    void MessageBeep(int code) override;
};

class GuiSession : public View {
  public:
    // platform: the Qt platform plugin ("offscreen" for screenshots), or Qt's choice.
    explicit GuiSession(const std::string& platform = "");
    ~GuiSession() override;

    QtEventLoop& loop() override { return *loop_; }
    QtWindows& windows() override { return *windows_; }
    Beeper& beeper() override { return beeper_; }
    void run(const MainWindowContents& contents,
             const std::function<void()>& closeProgram) override;
    bool screenshots(const MainWindowContents& contents, const std::vector<WindowView>& views,
                     const std::string& dir, std::string& error) override;

  private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QtEventLoop> loop_;
    std::unique_ptr<QtWindows> windows_;
    QtBeeper beeper_;
};

} // namespace qorva::gui
