// SPDX-License-Identifier: MIT
#include "store/file/LockFile.h"

#include "store/file/FileError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds firstPause{5};
constexpr std::chrono::milliseconds longestPause{20};

// The lock file's bytes that are locked: the lock itself, and the turnstile.
constexpr off_t lockByte = 0;
constexpr off_t turnstileByte = 1;

bool cannotBeWritten(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Tries once to set `type` (F_RDLCK, F_WRLCK or F_UNLCK) on `byte`; true when it is set, or
// when the file system keeps no locks, so that none can be waited for.
bool trySetLock(int fd, short type, off_t byte) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &request) == 0)
        return true;
    if (errno == EINVAL) // a system without locks of the open file: those of the process
#endif
        if (::fcntl(fd, F_SETLK, &request) == 0)
            return true;
    return !(errno == EAGAIN || errno == EACCES || errno == EINTR);
}

// Sets the lock on `byte`, trying again after short pauses until `deadline`; false when the
// deadline passed first.
bool setLockBy(int fd, short type, off_t byte, std::chrono::steady_clock::time_point deadline) {
    std::chrono::milliseconds pause = firstPause;
    while (!trySetLock(fd, type, byte)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, longestPause);
    }
    return true;
}

} // namespace

FileDescriptor openLockFile(const fs::path& file, LockMode mode, const std::string& displayPath) {
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    FileDescriptor fd(::open(file.c_str(), flags | O_CREAT | O_EXCL, 0600));
    if (fd.valid()) {
        struct stat folder {};
        if (::stat(file.parent_path().c_str(), &folder) == 0)
            ::fchmod(fd.get(), folder.st_mode & 0666);
        return fd;
    }
    if (errno == EEXIST)
        fd.reset(::open(file.c_str(), flags));
    if (fd.valid())
        return fd;
    const int openError = errno;
    if (mode == LockMode::Shared && cannotBeWritten(openError)) {
        fd.reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (fd.valid())
            return fd;
    }
    if (cannotBeWritten(openError) && ::access(file.parent_path().c_str(), W_OK) != 0)
        return fd; // nobody here can change the folder
    throw FileError::cannotCreate(displayPath);
}

bool lockUntil(int fd, LockMode mode, std::chrono::steady_clock::time_point deadline) {
    const short type = mode == LockMode::Shared ? F_RDLCK : F_WRLCK;
    if (!setLockBy(fd, F_WRLCK, turnstileByte, deadline) ||
        !setLockBy(fd, type, lockByte, deadline))
        return false;
    trySetLock(fd, F_UNLCK, turnstileByte);
    return true;
}

} // namespace quelta::store
