// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// Puts the lines of the phrase file `file`, parsed from its bytes, into `lines` (reusing their
// storage where it can). When the file's bytes are exactly the bytes this process last read from
// it or wrote to it (compared in full, byte for byte), the lines parsed then are given back
// without parsing again; any other content is read and parsed anew. Throws FileError naming
// `displayPath`, as readWholeFile does, leaving `lines` as they were.
void loadParsedFile(const std::filesystem::path& file, const std::string& displayPath,
                    std::vector<std::string>& lines);

// An empty buffer for the bytes of a save of `file`: the storage of the bytes kept for it, which
// are forgotten, so that a save of a large file does not take fresh memory each time.
std::string takeBytesBuffer(const std::filesystem::path& file);

// Records that `bytes` were just written to `file` as the document of `lines`, so that the
// next load of the same bytes reuses `lines`. Lines holding a line break are not kept: they
// would not read back as they are.
void rememberWrittenFile(const std::filesystem::path& file, std::string bytes,
                         const std::vector<std::string>& lines);

// How many loads so far were answered with lines kept from before, without parsing.
std::size_t parsedFileReuses();

// Forgets every file, so that the next load of each parses again.
void forgetParsedFiles();

} // namespace quelta::store
