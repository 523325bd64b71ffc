// SPDX-License-Identifier: MIT
#pragma once

#include "store/file/FileDescriptor.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quelta::store {

// Whether `name` is a name a TemporaryFile takes: "." + the target's name (shortened when it is
// long) + "." + ten lower-case letters or digits drawn at random + ".saving". Nothing else is.
bool isTemporaryFileName(std::string_view name);

// The file a save writes before it becomes the target: in the target's folder, so that a rename
// puts it in place, and created exclusively, so that it is never another save's file. Where the
// system allows, it has no name until it is complete and vanishes with a process killed before;
// otherwise it has a name isTemporaryFileName knows from the start. Unless it was renamed into
// place, it is removed when it goes out of scope.
class TemporaryFile {
public:
    // Creates the file for the target `targetName` in `dir` with the permissions `mode` (the
    // umask applies); valid() tells whether that worked.
    TemporaryFile(const std::filesystem::path& dir, const std::string& targetName, mode_t mode);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

    // Closes the file, gives it a name in the folder if it has none, and renames it to `target`;
    // false when any step fails.
    bool renameTo(const std::filesystem::path& target);

private:
    void open(mode_t mode);
    bool link();

    std::filesystem::path dir_;
    std::string targetName_;
    std::filesystem::path name_;
    FileDescriptor fd_;
    bool named_ = false;
};

} // namespace quelta::store
