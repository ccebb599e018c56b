#pragma once
// Opening with the desktop's default action through ShellExecuteW; where the shell
// cannot, a program is started with WinExec as the older systems did.
#include "platform/shell_open.h"

namespace qorva {

class ShellExecuteLauncher : public ShellLauncher {
  public:
    bool open(const std::string& target) override;
    void showInFileExplorer(const std::string& target) override;
};

} // namespace qorva
