/*
 * Reports the application in front: its process is opened for limited query, the image's file name
 * is taken from its full path, and the window title is read. No foreground window, or a process
 * that cannot be asked, gives a default FocusedApplication with known left unset.
 */
#include "platform/win32/foreground_focus.h"

#include "platform/win32/windows_api.h"

namespace qorva {

namespace {

// The file name of the process's image; empty when the process cannot be asked (one of
// a higher integrity level, or gone meanwhile).
std::wstring imageFileName(DWORD processId) {
    OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    // size goes in as the buffer's length and comes back as the characters written, without the
    // terminator. A path over MAX_PATH fails and gives empty.
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    const std::wstring full(path, size);
    const auto slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

std::wstring withoutExe(const std::wstring& file) {
    const std::wstring exe = L".exe";
    // The last four characters are compared ordinally and ignoring case, so "EXCEL.EXE" gives
    // "EXCEL". The size check keeps a name that is only ".exe" whole.
    if (file.size() > exe.size() && CompareStringOrdinal(file.c_str() + file.size() - exe.size(),
                                                         -1, exe.c_str(), -1, TRUE) == CSTR_EQUAL)
        return file.substr(0, file.size() - exe.size());
    return file;
}

std::string windowTitle(HWND window) {
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
    // GetWindowTextW answers 0 for an empty title or a failure. Titles longer than 511 characters
    // are cut short.
    return Utf8FromWide(std::wstring(title, static_cast<size_t>(std::max(length, 0))));
}

} // namespace

FocusedApplication ForegroundWindowFocus::focused() {
    const HWND window = GetForegroundWindow();
    if (!window) return {};
    DWORD processId = 0;
    // Its return is not checked; a failed lookup leaves processId at 0.
    GetWindowThreadProcessId(window, &processId);
    const std::wstring image = imageFileName(processId);
    if (image.empty()) return {};
    return {.known = true,
            .instance = Utf8FromWide(withoutExe(image)),
            .className = Utf8FromWide(image),
            .title = windowTitle(window)};
}

} // namespace qorva
