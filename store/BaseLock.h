// SPDX-License-Identifier: MIT
#pragma once

#include "store/file/FileDescriptor.h"
#include "store/file/LockFile.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace quelta::store {

// How long a program waits for the Base before it gives up: an exchange holds it for well
// under a second even on a large Base.
inline constexpr std::chrono::milliseconds defaultLockWait{5000};

// The name of the lock file inside Base. It is not a phrase file.
inline constexpr const char* lockFileName = ".quelta.lock";

// An advisory lock on the folder Base under `workDir` (found without regard to letter case),
// held from construction to destruction: readers share it, a writer holds it alone. It is a
// record lock on the lock file Base/.quelta.lock, created when missing with the write
// permissions of the Base folder, so that it also holds between machines on a network home
// folder. The lock is waited for up to `wait`, then FileError tells that the Base is in use by
// another program.
//
// Taken exclusively, it removes what killed saves left in Base (findSaveLeftovers): under the
// lock no save can be running there.
//
// A Base that cannot hold the lock file (a read-only folder or medium) is not locked: nobody can
// change it, and a save into it fails by itself. Neither is a missing Base; its loads fail.
class BaseLock {
public:
    BaseLock(const std::filesystem::path& workDir, LockMode mode,
             std::chrono::milliseconds wait = defaultLockWait);
    ~BaseLock();
    BaseLock(const BaseLock&) = delete;
    BaseLock& operator=(const BaseLock&) = delete;

    // Whether the lock is held; false only for a Base that cannot hold the lock file.
    bool held() const { return fd_.valid(); }

private:
    FileDescriptor fd_;
};

// The working folder whose Base holds the phrase file `path`: the folder above the file's own
// folder when that is named "Base" in any letter case. Nothing for a file elsewhere.
std::optional<std::filesystem::path> workDirOfPhraseFile(const std::filesystem::path& path);

// The text of the error for a Base held by another program past the wait.
std::string baseBusyMessage();

} // namespace quelta::store
