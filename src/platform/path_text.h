#pragma once
// File names are UTF-8 text inside the program; the system's own form of a path is made
// only where a file is opened, so a folder named "Messdaten Ü" works on every system
// (on Windows a narrow file name would be read in the ANSI code page).
#include <filesystem>
#include <string>
#include <string_view>

namespace qorva {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace qorva
