#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quelta::store {

// The whole content of `file`. Throws FileError naming `displayPath`: "Cannot open file" when
// it cannot be opened (missing, no access, not a regular file), "Failed to Load Stream" when
// reading fails.
std::string readWholeFile(const std::filesystem::path& file, const std::string& displayPath);

// Writes a file's content piece by piece through `write`; false when `write` failed.
using ContentProducer = std::function<bool(const std::function<bool(std::string_view)>& write)>;

// Replaces the content of `file` (its folder must exist) with what `produce` writes, so that a
// crash, a kill or a full disk at any moment leaves either the old file or the new one, whole: the
// content goes to a temporary file in the same folder, is flushed to disk, and the temporary
// file is renamed over `file`. An existing file keeps its permissions (and, run as root, its
// owner). Throws FileError naming `displayPath`, leaving `file` as it was and no temporary
// file behind: "Cannot create file" when the folder is missing or not writable or `file` is
// read-only (no write permission bit, even for root) or not a regular file; "Failed to Save
// Stream" when writing or flushing fails.
void replaceFileContents(const std::filesystem::path& file, const ContentProducer& produce,
                         const std::string& displayPath);

} // namespace quelta::store
