// SPDX-License-Identifier: MIT
#include "store/file/SafeReplace.h"

#include "store/file/FileDescriptor.h"
#include "store/file/FileError.h"
#include "store/file/SystemCalls.h"
#include "store/file/TemporaryFile.h"

#include <attr/libattr.h>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const fs::path& dir) {
    FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        saveSystemCalls().fsync(fd.get());
}

// Every attribute but those the system's table marks as never to be copied; access control
// lists included.
int keepAttribute(const char* name, struct error_context* context) {
    return attr_copy_action(name, context) != ATTR_ACTION_SKIP;
}

// Copies the extended attributes of `source` to the temporary file. A source that cannot be
// read has none that this save could have kept.
bool copyAttributes(const fs::path& source, int targetFd) {
    FileDescriptor sourceFd(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!sourceFd.valid())
        return true;
    return attr_copy_fd(source.c_str(), sourceFd.get(), nullptr, targetFd, keepAttribute,
                        nullptr) == 0;
}

// The file being replaced, when there is one; throws "Cannot create file" when it may not be.
std::optional<struct stat> replaceableFile(const fs::path& file, const std::string& displayPath) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    const bool readOnly =
        (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
    if (!S_ISREG(info.st_mode) || readOnly)
        throw FileError::cannotCreate(displayPath);
    return info;
}

} // namespace

void checkFileCanBeReplaced(const fs::path& file, std::uint64_t size,
                            const std::string& displayPath) {
    if (replaceableFile(file, displayPath)) {
        const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            throw FileError::cannotCreate(displayPath);
    }
    const fs::path dir = file.parent_path();
    const char* const folder = dir.empty() ? "." : dir.c_str();
    if (::access(folder, W_OK | X_OK) != 0)
        throw FileError::cannotCreate(displayPath);
    struct statvfs room {};
    if (::statvfs(folder, &room) == 0 &&
        static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize < size)
        throw FileError::failedToSave(ENOSPC);
}

void replaceFileContents(const fs::path& file, std::string_view content,
                         const std::string& displayPath) {
    const std::optional<struct stat> existing = replaceableFile(file, displayPath);
    const mode_t mode =
        existing ? existing->st_mode & 07777 : 0666; // a new file: the umask applies
    const fs::path dir = file.parent_path();
    TemporaryFile temp(dir, file.filename().string(), mode);
    if (!temp.valid())
        throw FileError::cannotCreate(displayPath);
    const int fd = temp.fd();
    if (existing) {
        if (::geteuid() == 0) {
            // Best effort: the saved lines matter more than who owns the file that holds them.
            [[maybe_unused]] const int ignored = ::fchown(fd, existing->st_uid, existing->st_gid);
        }
        if (!copyAttributes(file, fd))
            throw FileError::failedToSave(errno);
    }
    if (!writeAll(fd, content))
        throw FileError::failedToSave(errno);
    // After the owner and the writing, each of which may clear the set-ID bits, and so that the
    // umask does not narrow the permissions.
    if (existing)
        ::fchmod(fd, mode);
    if (saveSystemCalls().fsync(fd) != 0)
        throw FileError::failedToSave(errno);
    if (!temp.renameTo(file))
        throw FileError::cannotCreate(displayPath);
    syncFolder(dir);
}

} // namespace quelta::store
