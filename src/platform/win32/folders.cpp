/*
 * Finds the user's profile and roaming application data through the shell's known folders, and the
 * program's own folder through the module path, giving UTF-8 paths. Each function fails its own
 * way: HomeDirectory falls back to "C:\", UserConfigurationFolder returns empty with a problem
 * text, and ProgramDirectory returns ".".
 */
#include "platform/system.h"
#include "platform/win32/windows_api.h"

#include <shlobj.h>

namespace qorva {

namespace {

// A known folder's path, empty when the system has none.
std::wstring knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring folder;
    // KF_FLAG_CREATE makes the folder when it is missing. path is freed whether or not the call
    // succeeded.
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::string HomeDirectory() {
    const std::wstring profile = knownFolder(FOLDERID_Profile);
    // With no profile folder, the root of drive C is used.
    return profile.empty() ? "C:\\" : Utf8FromWide(profile);
}

// %APPDATA%\QORVA, the user's roaming application data.
std::string UserConfigurationFolder(std::string& problem) {
    const std::wstring appData = knownFolder(FOLDERID_RoamingAppData);
    if (appData.empty()) {
        problem = "the system names no application data folder";
        return {};
    }
    const std::wstring folder = appData + L"\\QORVA";
    // A folder that is already there counts as success; only the last level is made here.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        problem = "cannot make " + Utf8FromWide(folder) + ": " + SystemErrorText(GetLastError());
        return {};
    }
    return Utf8FromWide(folder);
}

std::string ProgramDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the buffer's size when it cut the path short, so n == size means
    // retry with double the room: 260, then 520, then 1040.
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return ".";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // The file name is stripped: "C:\Tools\app.exe" gives "C:\Tools", and a path with no separator
    // gives ".".
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? "." : Utf8FromWide(path.substr(0, slash));
}

} // namespace qorva
