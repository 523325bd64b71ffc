// SPDX-License-Identifier: MIT
#include "store/BaseLock.h"

#include "store/SaveLeftovers.h"
#include "store/file/FileError.h"
#include "store/file/PathResolver.h"
#include "store/format/Cp1251.h"

#include <algorithm>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

// Takes an advisory lock on a working folder's Base and names that lock in the busy message. The
// constructor finds Base without regard to case, opens the lock file, and waits for the lock until
// one fixed deadline. On timeout it throws BaseBusyError with the message in Windows-1251 and in
// UTF-8. workDirOfPhraseFile maps a phrase file's path back to the working folder that holds its
// Base.
std::string lockDisplayPath() {
    return "Base" + std::string(1, static_cast<char>(fs::path::preferred_separator)) + lockFileName;
}

} // namespace

std::string baseBusyMessage() {
    // "База занята другой программой (Base/.quelta.lock). Попробуйте ещё раз."
    return "\xC1\xE0\xE7\xE0 \xE7\xE0\xED\xFF\xF2\xE0 \xE4\xF0\xF3\xE3\xEE\xE9 "
           "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9 (" +
           lockDisplayPath() +
           "). \xCF\xEE\xEF\xF0\xEE\xE1\xF3\xE9\xF2\xE5 \xE5\xF9\xB8 \xF0\xE0\xE7.";
}

std::optional<fs::path> workDirOfPhraseFile(const fs::path& path) {
    const fs::path folder = path.parent_path();
    std::string name = folder.filename().string();
    // Only ASCII capitals are lowered, whatever the locale, so "BASE" and "bAsE" both match and
    // other bytes stay unchanged.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (name != "base")
        return std::nullopt;
    // For example, /home/u/Base/W1.Dat gives /home/u.
    return folder.parent_path();
}

BaseLock::BaseLock(const fs::path& workDir, LockMode mode, std::chrono::milliseconds wait) {
    const auto base = resolvePathIgnoringCase("Base", workDir);
    std::error_code ec;
    if (!base || !fs::is_directory(*base, ec))
        return; // the loads report the missing Base
    FileDescriptor fd = openLockFile(*base / lockFileName, mode, lockDisplayPath());
    // An invalid descriptor leaves fd_ empty, so the Base goes unlocked and held() reports false.
    if (!fd.valid())
        return;
    // The deadline is computed once, so the whole wait stays within `wait` however often the lock
    // is retried.
    if (!lockUntil(fd.get(), mode, std::chrono::steady_clock::now() + wait)) {
        const std::string message = baseBusyMessage();
        throw BaseBusyError(message, cp1251ToUtf8(message));
    }
    // fd_ is set only once the lock is obtained, so held() is true only while it is held.
    fd_ = std::move(fd);
    if (mode == LockMode::Exclusive)
        removeSaveLeftovers(*base);
}

BaseLock::~BaseLock() = default; // closing the descriptor releases the lock

} // namespace quelta::store
