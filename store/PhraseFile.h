// SPDX-License-Identifier: MIT
#pragma once

#include "store/format/DocumentEnd.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// Phrase files by the paths callers give: relative to `workDir` (or absolute), with folder and
// file names matched without regard to letter case, and named in errors as the caller spelled
// them. A file is RTF when its content starts with the RTF header group, plain Windows-1251 text
// otherwise (readPhraseLines); a save always writes RTF (writeRtfDocument).

// "Base" + the platform's folder separator + `name`: the path callers pass for a phrase file.
std::string phraseFilePath(std::string_view name);

// Loads the lines of the phrase file at `path` into `lines`, whose storage is reused where it
// has room; a file loaded before with the same bytes is not parsed again (ParsedFileCache.h).
// Throws FileError; on a failure the lines are left as they were.
void loadPhraseFile(const std::string& path, std::vector<std::string>& lines,
                    const std::filesystem::path& workDir = {});
// The same, into a new list.
std::vector<std::string> loadPhraseFile(const std::string& path,
                                        const std::filesystem::path& workDir = {});

// Takes each line of a phrase file as it is read; the text is valid only during the call.
using PhraseLineSink = LineSink;

// Hands the lines loadPhraseFile would give to `sink`, one by one as they are read, keeping
// neither the file's bytes nor its lines, for a program that reads the file once: a file of any
// size is read through a small buffer. Returns how the file ended, so that a file cut off can be
// told. Throws FileError as loadPhraseFile does; lines already handed on stay handed on.
DocumentEnd forEachPhraseFileLine(const std::string& path, const PhraseLineSink& sink,
                                  const std::filesystem::path& workDir = {});

// Makes sure, as far as the system tells before anything is written, that savePhraseFile(path,
// lines, workDir) can be made now: the file (or, for a new one, its folder) can be written and
// the file system has room for the document. Throws the FileError the save would throw;
// changes nothing. A change of several files checks each before it saves the first.
void checkPhraseFileSave(const std::string& path, const std::vector<std::string>& lines,
                         const std::filesystem::path& workDir = {});

// Saves `lines` as an RTF document: written to a temporary file beside the target, flushed,
// then renamed over it (replaceFileContents). Throws FileError; on failure the old file is left
// whole.
void savePhraseFile(const std::string& path, const std::vector<std::string>& lines,
                    const std::filesystem::path& workDir = {});

} // namespace quelta::store
