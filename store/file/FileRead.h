// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quelta::store {

// The three ways a file is read. Each opens the file as readWholeFile does and throws FileError
// naming `displayPath`: "Cannot open file" when it cannot be opened (missing, no access, not a
// regular file: a FIFO, a device or a folder fails at once, without waiting for a writer), "Failed
// to Load Stream" when reading fails or the content does not fit in memory.

// The whole content of `file`.
std::string readWholeFile(const std::filesystem::path& file, const std::string& displayPath);

// Reads the whole content of `file` into `content` as readWholeFile does, reusing the storage
// `content` has. Returns true when the file held exactly the bytes `content` held before: they
// are compared byte for byte as they are read, so the file is read once either way. On a failure
// `content` holds no file's content.
bool rereadWholeFile(const std::filesystem::path& file, const std::string& displayPath,
                     std::string& content);

// Takes the bytes of a file read piece by piece: `piece` holds the bytes not taken before and
// those read since, and `last` says whether they end the file. Returns how many of the piece's
// first bytes it took; the last piece must be taken whole.
using PieceTaker = std::function<std::size_t(std::string_view piece, bool last)>;

// Reads `file` from start to end in pieces through a buffer of a fixed size, which grows only
// when `take` takes nothing of a full one, so that reading a large file touches little memory.
void readFileInPieces(const std::filesystem::path& file, const std::string& displayPath,
                      const PieceTaker& take);

} // namespace quelta::store
