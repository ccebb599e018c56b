/*
 * Reads a whole regular file into memory within a size limit, and replaces a file's content by
 * writing a new file beside it and renaming it over the target. Each failure comes back as the
 * system's reason text: through the problem argument for reads, and as the return value for
 * replacements, where empty means success. MarkFileHidden does nothing here.
 */
#include "platform/system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

std::optional<std::string> ReadRegularFile(const std::string& path, size_t limit,
                                           std::string& problem) {
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO or a device; such paths are
    // then turned away by the S_ISREG check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    std::string content;
    if (fstat(fd, &status) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "is not a regular file";
    } else if (static_cast<unsigned long long>(status.st_size) > limit) {
        problem = "is larger than " + std::to_string(limit) + " bytes";
    } else {
        char buffer[65536];
        ssize_t n = 0;
        // The size is checked again while reading because the file may grow after fstat. Reading
        // stops once more than limit bytes are held, so with a limit of 100 a file grown to 70000
        // bytes is read in one 65536-byte chunk and then rejected.
        while (content.size() <= limit && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            content.append(buffer, static_cast<size_t>(n));
        if (n < 0) problem = std::strerror(errno);
        if (content.size() > limit) problem = "is larger than " + std::to_string(limit) + " bytes";
    }
    ::close(fd);
    // Any problem set on the way, including a read error after partial content, discards the
    // content.
    if (!problem.empty()) return std::nullopt;
    return content;
}

std::string ReplaceFileAtomically(const std::string& path, const std::string& content) {
    // For "settings.ini" the temporary is "settings.ini.new", in the same folder, so that the
    // rename stays within one file system.
    const std::string temporary = path + ".new";
    // Never written through: a file or link left there is removed, and the new one made.
    std::remove(temporary.c_str());
    // O_EXCL makes the open fail rather than reuse whatever reappeared at the temporary path after
    // the remove.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    int writeError = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 makes no progress, so it is reported as a full disk instead
            // of looping forever.
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the target name never points at content that has
    // not reached the disk.
    if (!writeError && ::fsync(fd) != 0) writeError = errno;
    if (::close(fd) != 0 && !writeError) writeError = errno;
    if (!writeError && std::rename(temporary.c_str(), path.c_str()) != 0) writeError = errno;
    if (writeError) {
        std::remove(temporary.c_str());
        return std::strerror(writeError);
    }
    return {};
}

// Hidden files are a naming convention here, not an attribute: nothing to mark.
void MarkFileHidden(const std::string&) {}

} // namespace qorva
