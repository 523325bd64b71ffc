// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace quelta::store {

// The lines of each phrase file this process read or wrote lately, with the bytes they came from,
// kept by the file's path: a load of the same bytes again gives the lines without parsing, and a
// save starts from the document it wrote last.

// Puts the lines of the phrase file `file`, parsed from its bytes, into `lines` (reusing their
// storage where it can). When the file's bytes are exactly the bytes this process last read from
// it or wrote to it (compared in full, byte for byte), the lines parsed then are given back
// without parsing again; any other content is read and parsed anew. Throws FileError naming
// `displayPath`, as readWholeFile does, leaving `lines` as they were.
void loadParsedFile(const std::filesystem::path& file, const std::string& displayPath,
                    std::vector<std::string>& lines);

// Writes `lines` to `file` as an RTF document, as replaceFileContents does, and keeps them with
// the document's bytes. The document is built over the one written last, whose bytes of the lines
// before the first that changed are kept as they are; a document whose lines hold a line break is
// not kept, since they would not read back as they are. Throws FileError naming `displayPath`.
void saveParsedFile(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    const std::string& displayPath);

// How many loads so far were answered with lines kept from before, without parsing.
std::size_t parsedFileReuses();

// Forgets every file, so that the next load of each parses again.
void forgetParsedFiles();

} // namespace quelta::store
