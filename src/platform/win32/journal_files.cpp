// The journal's files on Windows: appends that reach the system's cache at once, and
// FlushFileBuffers for the disk. Paths go through the wide API, so umlauts open whatever
// the ANSI code page.
#include "platform/system.h"
#include "platform/win32/windows_api.h"

#include <algorithm>

namespace qorva {

namespace {

std::string lastErrorText() {
    return SystemErrorText(GetLastError());
}

// Owns the handle and closes it when destroyed. append writes the whole buffer in pieces of at
// most 1 MiB, and sync pushes the system cache to disk. An empty string means success for both.
class WindowsAppendingFile : public AppendingFile {
  public:
    explicit WindowsAppendingFile(HANDLE file) : file_(file) {}

    std::string append(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
            DWORD written = 0;
            if (!WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr))
                return lastErrorText();
            // A write that reports 0 bytes is reported as a full disk, so the loop ends instead of
            // repeating.
            if (written == 0) return SystemErrorText(ERROR_DISK_FULL);
            done += written;
        }
        return {};
    }
    std::string sync() override { return FlushFileBuffers(file_.get()) ? "" : lastErrorText(); }

  private:
    OwnedHandle file_;
};

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(WideFromUtf8(path).c_str());
}

bool isFolder(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end, as O_APPEND does.
std::unique_ptr<AppendingFile> OpenAppendingFile(const std::string& path, std::string& problem) {
    // OPEN_ALWAYS makes a missing file and opens an existing one without cutting it short. The
    // sharing flags allow readers, other writers and deletion while the journal is open.
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        problem = lastErrorText();
        return nullptr;
    }
    return std::make_unique<WindowsAppendingFile>(file);
}

std::string MakeFolders(const std::string& folder) {
    // Makes every prefix ending before a separator, then the whole path. The search starts at 1 so
    // that a leading separator gives no empty first part. "C:\logs\day" tries "C:" (skipped), then
    // "C:\logs", then "C:\logs\day".
    for (size_t slash = folder.find_first_of("/\\", 1);;
         slash = folder.find_first_of("/\\", slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // A drive ("C:") is there or not; it is never made.
        const bool drive = part.size() == 2 && part[1] == ':';
        // An existing folder is not an error. An empty folder argument makes nothing and fails at
        // the check below.
        if (!part.empty() && !drive && !CreateDirectoryW(WideFromUtf8(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return lastErrorText();
        if (slash == std::string::npos) break;
    }
    // The whole path must exist at the end, and a file standing there gives "is not a folder".
    if (attributesOf(folder) == INVALID_FILE_ATTRIBUTES) return lastErrorText();
    return isFolder(folder) ? "" : "is not a folder";
}

// Lists the pattern folder\* and keeps only entries that are not folders, so "." and ".." drop
// out. A folder that cannot be listed gives an empty list. Names come in the order the system
// returns them.
std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(WideFromUtf8(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(Utf8FromWide(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string RemoveFile(const std::string& path) {
    if (DeleteFileW(WideFromUtf8(path).c_str())) return {};
    const DWORD error = GetLastError();
    // A file or folder that is already missing counts as removed, so removing twice succeeds.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ""
                                                                          : SystemErrorText(error);
}

// True for a folder as well as for a file.
bool PathExists(const std::string& path) {
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace qorva
