// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelta::store {

// Replaces the content of `file` (its folder must exist) with `content`, so that a crash, a kill
// or a full disk at any moment leaves either the old file or the new one, whole: the content goes
// to a TemporaryFile in the same folder, is flushed to disk, the temporary file is renamed over
// `file`, and the folder is flushed. An existing file keeps its permissions (all of them: the
// set-user-ID, set-group-ID and sticky bits too), its extended attributes (and so its access
// control list) and, run as root, its owner. Throws FileError naming `displayPath`, leaving `file`
// as it was and no temporary file behind: "Cannot create file" when the folder is missing or not
// writable or `file` is read-only (no write permission bit, even for root) or not a regular file;
// "Failed to Save Stream" when writing, flushing or copying the attributes fails.
void replaceFileContents(const std::filesystem::path& file, std::string_view content,
                         const std::string& displayPath);

// Throws the FileError that replaceFileContents would throw before writing anything, as far as
// the system tells now: "Cannot create file" for a read-only `file`, one that does not open for
// writing, one that is not a regular file, or a folder where no file can be created; "Failed to
// Save Stream" with the cause when the file system has no room for `size` new bytes. Creates
// and changes nothing.
void checkFileCanBeReplaced(const std::filesystem::path& file, std::uint64_t size,
                            const std::string& displayPath);

} // namespace quelta::store
