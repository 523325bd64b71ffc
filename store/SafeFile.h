// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// The whole content of `file`. Throws FileError naming `displayPath`: "Cannot open file" when
// it cannot be opened (missing, no access, not a regular file: a FIFO, a device or a folder
// fails at once, without waiting for a writer), "Failed to Load Stream" when reading fails or
// the content does not fit in memory.
std::string readWholeFile(const std::filesystem::path& file, const std::string& displayPath);

// Gives `content` room for `size` bytes. A large buffer asks the system for large pages before
// it is first touched: fresh memory costs a fault for each page, and this makes them few.
void reserveInLargePages(std::string& content, std::size_t size);

// Reads the whole content of `file` into `content` as readWholeFile does, reusing the storage
// `content` has. Returns true when the file held exactly the bytes `content` held before: they
// are compared byte for byte as they are read, so the file is read once either way. Throws as
// readWholeFile; `content` then holds no file's content.
bool rereadWholeFile(const std::filesystem::path& file, const std::string& displayPath,
                     std::string& content);

// Takes the bytes of a file read piece by piece: `piece` holds the bytes not taken before and
// those read since, `last` says whether they end the file, and `fileSize` is the file's size
// when it was opened. Returns how many of the piece's first bytes it took; the last piece must be
// taken whole.
using PieceTaker =
    std::function<std::size_t(std::string_view piece, bool last, std::uint64_t fileSize)>;

// Reads `file` from start to end in pieces through a buffer of a fixed size, which grows only
// when `take` takes nothing of a full one, so that reading a large file touches little memory.
// Opens and fails as readWholeFile does.
void readFileInPieces(const std::filesystem::path& file, const std::string& displayPath,
                      const PieceTaker& take);

// Writes a file's content piece by piece through `write`; false when `write` failed.
using ContentProducer = std::function<bool(const std::function<bool(std::string_view)>& write)>;

// Replaces the content of `file` (its folder must exist) with what `produce` writes, so that a
// crash, a kill or a full disk at any moment leaves either the old file or the new one, whole: the
// content goes to a temporary file in the same folder under a name no other save can be using,
// is flushed to disk, the temporary file is renamed over `file`, and the folder is flushed. An
// existing file keeps its permissions, its extended attributes (and so its access control list)
// and, run as root, its owner. Throws FileError naming `displayPath`, leaving `file` as it was and
// no temporary file behind: "Cannot create file" when the folder is missing or not writable or
// `file` is read-only (no write permission bit, even for root) or not a regular file; "Failed to
// Save Stream" when writing, flushing or copying the attributes fails.
void replaceFileContents(const std::filesystem::path& file, const ContentProducer& produce,
                         const std::string& displayPath);

// Throws the FileError that replaceFileContents would throw before writing anything, as far as
// the system tells now: "Cannot create file" for a read-only `file`, one that does not open for
// writing, one that is not a regular file, or a folder where no file can be created; "Failed to
// Save Stream" with the cause when the file system has no room for `size` new bytes. Creates
// and changes nothing.
void checkFileCanBeReplaced(const std::filesystem::path& file, std::uint64_t size,
                            const std::string& displayPath);

// Whether `name` is the name of a save's temporary file: "." + the target's name (perhaps
// shortened) + a unique part + ".saving".
bool isSaveLeftoverName(std::string_view name);

// The temporary files of saves in `folder`, in name order. Only a save that was killed leaves
// one behind for good; a live save's file shows here too while it runs.
std::vector<std::filesystem::path> findSaveLeftovers(const std::filesystem::path& folder);

// Removes the temporary files of saves in `folder`. Safe only while no save can be running
// there, that is under the folder's exclusive lock.
void removeSaveLeftovers(const std::filesystem::path& folder);

} // namespace quelta::store
