// The journal's files on POSIX: O_APPEND writes that reach the page cache at once, and
// fdatasync for the disk.
#include "platform/system.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorva {

namespace {

// Owns the descriptor and closes it on destruction. Copying is deleted so the descriptor is closed
// only once.
class PosixAppendingFile : public AppendingFile {
  public:
    explicit PosixAppendingFile(int fd) : fd_(fd) {}
    ~PosixAppendingFile() override { ::close(fd_); }
    PosixAppendingFile(const PosixAppendingFile&) = delete;
    PosixAppendingFile& operator=(const PosixAppendingFile&) = delete;

    // With O_APPEND every write lands at the current end of the file. A short write continues from
    // where it stopped, EINTR is retried, and a zero-byte write is reported as a full disk.
    std::string append(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::strerror(errno);
            if (n == 0) return std::strerror(ENOSPC);
            done += static_cast<size_t>(n);
        }
        return {};
    }
    // fdatasync flushes the data, and only the metadata needed to read it back, to the disk.
    std::string sync() override { return ::fdatasync(fd_) == 0 ? "" : std::strerror(errno); }

  private:
    int fd_;
};

} // namespace

std::unique_ptr<AppendingFile> OpenAppendingFile(const std::string& path, std::string& problem) {
    // A missing file is created with mode 0644, and an existing one is never truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PosixAppendingFile>(fd);
}

std::string MakeFolders(const std::string& folder) {
    // Creates each prefix that ends before a slash, then the whole path. For "/a/b" it makes "/a"
    // and then "/a/b". The search starts at 1 so a leading slash does not give an empty prefix.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return std::strerror(errno);
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    // EEXIST is also returned when a file has the name, so the final stat confirms that a folder
    // is there.
    if (::stat(folder.c_str(), &status) != 0) return std::strerror(errno);
    return S_ISDIR(status.st_mode) ? "" : "is not a folder";
}

// Lists regular files only, in readdir order and unsorted. stat follows links, so a link to a file
// counts, while "." and ".." fall out as folders. A folder that cannot be opened gives an empty
// list.
std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status {};
        const std::string path = folder + "/" + entry->d_name;
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::string RemoveFile(const std::string& path) {
    // A file that is already missing counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? "" : std::strerror(errno);
}

bool PathExists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link still counts as existing.
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace qorva
