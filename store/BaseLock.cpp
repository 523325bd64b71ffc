// SPDX-License-Identifier: MIT
#include "BaseLock.h"

#include "Cp1251.h"
#include "FileError.h"
#include "PathResolver.h"
#include "SafeFile.h"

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

std::string lockDisplayPath() {
    return "Base" + std::string(1, static_cast<char>(fs::path::preferred_separator)) + lockFileName;
}

bool cannotBeWritten(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The lock file, opened for the lock `mode` needs; -1 where the Base cannot hold one.
int openLockFile(const fs::path& base, LockMode mode) {
    const fs::path file = base / lockFileName;
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(file.c_str(), flags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        // Whoever may write into the Base may lock it.
        struct stat folder {};
        if (::stat(base.c_str(), &folder) == 0)
            ::fchmod(fd, folder.st_mode & 0666);
        return fd;
    }
    if (errno == EEXIST)
        fd = ::open(file.c_str(), flags);
    if (fd >= 0)
        return fd;
    const int openError = errno;
    if (mode == LockMode::Shared && cannotBeWritten(openError)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0)
            return fd;
    }
    if (cannotBeWritten(openError) && ::access(base.c_str(), W_OK) != 0)
        return -1; // nobody here can change the Base
    throw FileError::cannotCreate(lockDisplayPath());
}

// The lock file's bytes that are locked: the Base itself, and a turnstile that a program holds
// while it waits for the Base. A program that lets the Base go and wants it again passes the
// turnstile first, so a program already waiting gets its turn instead of losing every race.
constexpr off_t baseByte = 0;
constexpr off_t turnstileByte = 1;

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

std::string baseBusyMessage() {
    // "База занята другой программой (Base/.quelta.lock). Попробуйте ещё раз."
    return "\xC1\xE0\xE7\xE0 \xE7\xE0\xED\xFF\xF2\xE0 \xE4\xF0\xF3\xE3\xEE\xE9 "
           "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9 (" +
           lockDisplayPath() +
           "). \xCF\xEE\xEF\xF0\xEE\xE1\xF3\xE9\xF2\xE5 \xE5\xF9\xB8 \xF0\xE0\xE7.";
}

std::string BaseBusyError::terminalText() const {
    return cp1251ToUtf8(what());
}

std::optional<fs::path> workDirOfPhraseFile(const fs::path& path) {
    const fs::path folder = path.parent_path();
    std::string name = folder.filename().string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (name != "base")
        return std::nullopt;
    return folder.parent_path();
}

BaseLock::BaseLock(const fs::path& workDir, LockMode mode, std::chrono::milliseconds wait) {
    const auto base = resolvePathIgnoringCase("Base", workDir);
    std::error_code ec;
    if (!base || !fs::is_directory(*base, ec))
        return; // the loads report the missing Base
    const int fd = openLockFile(*base, mode);
    if (fd < 0)
        return;

    const auto deadline = std::chrono::steady_clock::now() + wait;
    const short type = mode == LockMode::Shared ? F_RDLCK : F_WRLCK;
    const bool locked =
        setLockBy(fd, F_WRLCK, turnstileByte, deadline) && setLockBy(fd, type, baseByte, deadline);
    if (!locked) {
        ::close(fd);
        throw BaseBusyError(baseBusyMessage());
    }
    trySetLock(fd, F_UNLCK, turnstileByte);
    fd_ = fd;
    if (mode == LockMode::Exclusive)
        removeSaveLeftovers(*base);
}

BaseLock::~BaseLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the descriptor releases the lock
}

} // namespace quelta::store
