#pragma once
// Which application has the focus on Windows: the foreground window's process image and
// the window's title. Asked before every cursor move and by the target lock; Windows tells
// it at once, so nothing needs to follow its changes.
#include "platform/focused_application.h"

namespace qorva {

class ForegroundWindowFocus : public FocusSource {
  public:
    // instance: the image's name without ".exe" ("EXCEL", "soffice"), className: the whole
    // file name ("EXCEL.EXE"), so a target names the program either way.
    FocusedApplication focused() override;
    DesktopKind desktop() const override { return DesktopKind::Windows; }
};

} // namespace qorva
