#include "platform/win32/shell_launcher.h"
#include "platform/win32/windows_api.h"

#include <shellapi.h>

namespace qorva {

namespace {

// ShellExecuteW reports success as a value above 32.
bool shellExecute(const std::wstring& file, const std::wstring& parameters) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(),
                      parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

bool ShellExecuteLauncher::open(const std::string& target) {
    if (shellExecute(WideFromUtf8(target), L"")) return true;
    // WinExec takes a command line in the ANSI code page: the path is quoted as one word.
    const std::string commandLine = "\"" + target + "\"";
    return WinExec(commandLine.c_str(), SW_SHOWNORMAL) > 31;
}

void ShellExecuteLauncher::showInFileExplorer(const std::string& target) {
    shellExecute(L"explorer.exe", L"/select,\"" + WideFromUtf8(target) + L"\"");
}

} // namespace qorva
