// SPDX-License-Identifier: MIT
#pragma once

#include "store/file/SystemCalls.h"

#include <filesystem>

namespace quelta::test {

// Watches, from inside every save made in this process while it lives, whether the Base under
// `workDir` is held alone: each time a save renames its new file into place (the moment the
// change becomes visible), it asks the system whether a write lock is set on the Base's lock
// file by a descriptor other than its own. A lock let go before the save, or never taken, is
// seen at once, with no second program and no timing.
class SaveLockWatch {
public:
    explicit SaveLockWatch(std::filesystem::path workDir);
    ~SaveLockWatch(); // puts the real system calls back
    SaveLockWatch(const SaveLockWatch&) = delete;
    SaveLockWatch& operator=(const SaveLockWatch&) = delete;

    int saves() const { return saves_; }         // the files put into place
    int unguarded() const { return unguarded_; } // of them, those put without the Base held

private:
    static int watchingRename(const char* from, const char* to);
    bool baseHeldAlone() const;

    std::filesystem::path lockFile_;
    store::SaveSystemCalls real_;
    int saves_ = 0;
    int unguarded_ = 0;
};

} // namespace quelta::test
