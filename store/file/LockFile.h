// SPDX-License-Identifier: MIT
#pragma once

#include "store/file/FileDescriptor.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace quelta::store {

enum class LockMode { Shared, Exclusive };

// Opens the lock file `file` for a lock of `mode`, creating it when missing with the write
// permissions of its folder, so that whoever may write into the folder may lock it. Gives an
// invalid descriptor where the folder cannot hold the file (a read-only folder or medium: nobody
// can change what is there); throws FileError "Cannot create file" naming `displayPath` when it
// cannot be opened for another reason.
FileDescriptor openLockFile(const std::filesystem::path& file, LockMode mode,
                            const std::string& displayPath);

// Sets a record lock of `mode` on the lock file `fd`, trying again after short pauses until
// `deadline`; false when the deadline passed first. A lock of the open file where the system has
// one, else of the process; it holds between machines on a network file system, and it goes when
// the descriptor is closed. While it waits, a program holds a turnstile that a program which let
// the lock go must pass before it takes it again, so a program already waiting gets its turn
// instead of losing every race.
bool lockUntil(int fd, LockMode mode, std::chrono::steady_clock::time_point deadline);

} // namespace quelta::store
