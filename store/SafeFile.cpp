#include "SafeFile.h"

#include "FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    void reset(int fd) {
        close();
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close() {
        if (fd_ < 0)
            return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The temporary file of a save; removed again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& dir, const std::string& targetName, mode_t mode)
        : dir_(dir), name_(dir / ("." + targetName + ".saving")) {
        open(mode);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.close();
        if (named_)
            ::unlink(name_.c_str());
    }

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

    // Gives the file its name in the folder, then renames it to `target`.
    bool renameTo(const fs::path& target) {
        if (!named_ && !link())
            return false;
        if (!fd_.close() || ::rename(name_.c_str(), target.c_str()) != 0)
            return false;
        named_ = false;
        return true;
    }

private:
    void open(mode_t mode) {
#ifdef O_TMPFILE
        // An unnamed file vanishes with the process if it is killed before the rename.
        if (fs::exists("/proc/self/fd")) {
            fd_.reset(
                ::open(dir_.empty() ? "." : dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd_.valid())
                return;
        }
#endif
        // A leftover of an earlier save that was killed is replaced.
        ::unlink(name_.c_str());
        fd_.reset(
            ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        named_ = fd_.valid();
    }

    bool link() {
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                named_ = true;
                return true;
            }
            if (errno != EEXIST)
                return false;
            ::unlink(name_.c_str()); // a leftover of a killed save
        }
        return false;
    }

    fs::path dir_;
    fs::path name_;
    FileDescriptor fd_;
    bool named_ = false;
};

void syncFolder(const fs::path& dir) {
    FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace

std::string readWholeFile(const fs::path& file, const std::string& displayPath) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError::cannotOpen(displayPath);

    std::string content(static_cast<size_t>(info.st_size), '\0');
    size_t filled = 0;
    char probe[4096]; // the file may have grown since it was measured
    for (;;) {
        const bool full = filled == content.size();
        char* target = full ? probe : content.data() + filled;
        const size_t room = full ? sizeof probe : content.size() - filled;
        const ssize_t n = ::read(fd.get(), target, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::failedToLoad();
        }
        if (n == 0)
            break;
        if (full)
            content.append(probe, static_cast<size_t>(n));
        filled += static_cast<size_t>(n);
    }
    content.resize(filled);
    return content;
}

void replaceFileContents(const fs::path& file, const ContentProducer& produce,
                         const std::string& displayPath) {
    mode_t mode = 0666; // a new file: the umask applies
    std::optional<struct stat> existing;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        const bool readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                              ::access(file.c_str(), W_OK) != 0;
        if (!S_ISREG(info.st_mode) || readOnly)
            throw FileError::cannotCreate(displayPath);
        mode = info.st_mode & 07777;
        existing = info;
    }

    const fs::path dir = file.parent_path();
    TemporaryFile temp(dir, file.filename().string(), mode);
    if (!temp.valid())
        throw FileError::cannotCreate(displayPath);
    if (existing) {
        ::fchmod(temp.fd(), mode); // the umask must not narrow the permissions
        if (::geteuid() == 0) {
            // Best effort: the saved lines matter more than who owns the file that holds them.
            [[maybe_unused]] const int ignored =
                ::fchown(temp.fd(), existing->st_uid, existing->st_gid);
        }
    }
    const int fd = temp.fd();
    if (!produce([fd](std::string_view chunk) { return writeAll(fd, chunk); }) || ::fsync(fd) != 0)
        throw FileError::failedToSave();
    if (!temp.renameTo(file))
        throw FileError::cannotCreate(displayPath);
    syncFolder(dir);
}

} // namespace quelta::store
