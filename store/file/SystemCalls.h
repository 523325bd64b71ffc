// SPDX-License-Identifier: MIT
#pragma once

namespace quelta::store {

// The system calls by which a save puts its file on disk, in one place so that a test can
// watch them: the content flushed, the temporary file renamed over the target, the folder
// flushed. Production uses the system's own functions.
struct SaveSystemCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls every save makes; a test may replace them and must put them back.
SaveSystemCalls& saveSystemCalls();

// Whether saves may write through an unnamed temporary file (O_TMPFILE) where the system has
// one. The environment variable QUELTA_STORE_NAMED_TEMPORARY=1 turns it off, so that the path
// taken on file systems without it (network shares, FAT sticks) can be exercised anywhere.
bool unnamedTemporaryFilesAllowed();

} // namespace quelta::store
