/*
 * Finds the user's home folder, the configuration folder (creating it when needed) and the folder
 * holding the running executable.
 */
#include "platform/system.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace qorva {

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    return home && *home ? home : "/";
}

// $XDG_CONFIG_HOME/qorva, or ~/.config/qorva when the variable is unset or not absolute.
std::string UserConfigurationFolder(std::string& problem) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string base =
        configHome && configHome[0] == '/' ? configHome : HomeDirectory() + "/.config";
    const std::string folder = base + "/qorva";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // On failure the folder name is empty and problem says why; an existing folder is not an
    // error.
    if (error) {
        problem = "cannot make " + folder + ": " + error.message();
        return {};
    }
    return folder;
}

std::string ProgramDirectory() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so only the first n bytes are used. A failure gives the
    // current folder.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string program(path, static_cast<size_t>(n));
    const size_t slash = program.rfind('/');
    // For "/usr/bin/qorva" this gives "/usr/bin"; for "/qorva" the slash is at 0 and the result is
    // "/".
    return slash == std::string::npos ? "." : program.substr(0, slash == 0 ? 1 : slash);
}

} // namespace qorva
