// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// "Base" + the platform's folder separator + `name`: the path callers pass for a phrase file.
std::string phraseFilePath(std::string_view name);

// The lines of a phrase file's content: RTF when it starts with the RTF header group, plain
// Windows-1251 text otherwise. Never fails; linear in the size of the content.
std::vector<std::string> parsePhraseFileContent(std::string_view content);

// Loads the lines of the phrase file at `path` (relative to `workDir`; folder and file names
// matched without regard to letter case). RTF when the content starts with the RTF header
// group, plain Windows-1251 text otherwise. Throws FileError.
std::vector<std::string> loadPhraseFile(const std::string& path,
                                        const std::filesystem::path& workDir = {});
// The same into `lines`, whose storage is reused where it has room; on a failure they are left
// as they were.
void loadPhraseFile(const std::string& path, std::vector<std::string>& lines,
                    const std::filesystem::path& workDir = {});
// The same as loadPhraseFile, keeping nothing for a later load: for a program that reads the
// file once, which then pays for no copy of its bytes or lines.
std::vector<std::string> loadPhraseFileOnce(const std::string& path,
                                            const std::filesystem::path& workDir = {});

// Takes each line of a phrase file as it is read; the text is valid only during the call.
using PhraseLineSink = std::function<void(std::string_view line)>;

// Hands the lines loadPhraseFileOnce would give to `sink`, one by one as they are read, keeping
// neither the file's bytes nor its lines: an RTF file of any size is read through a small
// buffer. Throws FileError as loadPhraseFile does; lines already handed on stay handed on.
void forEachPhraseFileLine(const std::string& path, const PhraseLineSink& sink,
                           const std::filesystem::path& workDir = {});

// Makes sure, as far as the system tells before anything is written, that savePhraseFile(path,
// lines, workDir) can be made now: the file (or, for a new one, its folder) can be written and
// the file system has room for the document. Throws the FileError the save would throw;
// changes nothing. A change of several files checks each before it saves the first.
void checkPhraseFileSave(const std::string& path, const std::vector<std::string>& lines,
                         const std::filesystem::path& workDir = {});

// Saves `lines` as an RTF document: written to a temporary file beside the target, flushed,
// then renamed over it. Throws FileError; on failure the old file is left whole.
void savePhraseFile(const std::string& path, const std::vector<std::string>& lines,
                    const std::filesystem::path& workDir = {});

} // namespace quelta::store
