// SPDX-License-Identifier: MIT
#pragma once

#include "RtfWriter.h"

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

// What a save of a file starts from: the document this process last wrote to it, and the lines
// it holds, while the file is known to hold exactly that; otherwise storage to reuse, with no
// line ends in the document.
struct SaveStart {
    WrittenDocument document;
    std::vector<std::string> lines; // the document's lines, when it has its line ends
};

// Takes what is kept for `file`, which is forgotten, so that a save of a large file neither
// takes fresh memory nor writes again what has not changed.
SaveStart takeSaveStart(const std::filesystem::path& file);

// Records that `written.document` was just written to `file` as the document of
// `written.lines`, so that the next load of the same bytes reuses the lines and the next save
// starts from it. The lines before `firstNew` were kept before and are known to hold no line
// break; a document whose lines hold one is not kept, since they would not read back as they
// are.
void rememberWrittenFile(const std::filesystem::path& file, SaveStart written,
                         std::size_t firstNew);

// How many loads so far were answered with lines kept from before, without parsing.
std::size_t parsedFileReuses();

// Forgets every file, so that the next load of each parses again.
void forgetParsedFiles();

} // namespace quelta::store
