// Files through the wide API, so paths with umlauts open whatever the ANSI code page.
#include "platform/system.h"
#include "platform/win32/windows_api.h"

#include <algorithm>

namespace qorva {

namespace {

std::string lastErrorText() {
    return SystemErrorText(GetLastError());
}

// Writes in pieces of at most 1 << 20 = 1,048,576 bytes, so each count fits a DWORD even for
// content above 4 GiB. A write that reports 0 bytes counts as failure, so the loop cannot spin.
// Empty content returns true without any write.
bool writeAll(HANDLE file, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// The sharing flags let the file be read while another process holds it open for writing.
// FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder too, so the attribute check below can
// answer "is not a regular file" instead of an access error.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& problem) {
    // Opening a device or a pipe here could block; only disk files are read.
    OwnedHandle file(CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        problem = lastErrorText();
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        problem = "is not a regular file";
        return std::nullopt;
    }
    // The two 32-bit halves are joined: high 1 and low 0 give 4,294,967,296 bytes.
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // A file already too large is refused before any byte is read.
    if (size > limit) {
        problem = "is larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    DWORD n = 0;
    // The size is checked again because the file may grow after the check above. Reading stops
    // once content passes limit, so at most limit + 65,536 bytes are held. A read of 0 bytes marks
    // the end of the file.
    while (content.size() <= limit && ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr) &&
           n > 0)
        content.append(buffer, n);
    // A file that grew past limit while being read is refused like one that was too large at the
    // start. With limit 100, 150 bytes read give the same text.
    if (content.size() > limit) {
        problem = "is larger than " + std::to_string(limit) + " bytes";
        return std::nullopt;
    }
    return content;
}

// The new content goes to a file beside path, is flushed, and takes path's place:
// ReplaceFileW keeps the attributes of the file it replaces (the hidden one too);
// MoveFileExW puts a first file in place.
std::string ReplaceFileAtomically(const std::string& path, const std::string& content) {
    const std::wstring target = WideFromUtf8(path);
    // The temporary's name is path plus ".new": "C:\a\b.cfg" becomes "C:\a\b.cfg.new".
    const std::wstring temporary = target + L".new";
    // A leftover temporary loses a read-only attribute so that DeleteFileW can remove it. Then
    // CREATE_NEW does not fail on it.
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temporary.c_str());
    OwnedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return lastErrorText();
    bool written = writeAll(file.get(), content) && FlushFileBuffers(file.get());
    // The error is taken before the handle is closed, so the close cannot overwrite it.
    DWORD error = written ? 0 : GetLastError();
    // The handle was opened with no sharing, so it must be closed before ReplaceFileW or
    // MoveFileExW can take the file.
    file.reset();
    if (written) {
        const bool exists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
        // When path exists and ReplaceFileW fails, MoveFileExW is tried after it.
        // MOVEFILE_WRITE_THROUGH returns only once the move is on disk.
        written = (exists && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
                  MoveFileExW(temporary.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!written) error = GetLastError();
    }
    // A failed write or move removes the temporary and returns the error text. The empty string
    // means success.
    if (!written) {
        DeleteFileW(temporary.c_str());
        return SystemErrorText(error);
    }
    return {};
}

// Only adds the hidden flag and keeps the file's other attributes. A missing file is passed over
// silently.
void MarkFileHidden(const std::string& path) {
    const std::wstring file = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_HIDDEN))
        SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

} // namespace qorva
