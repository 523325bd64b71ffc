// SPDX-License-Identifier: MIT
#include "store/PhraseFile.h"

#include "store/ParsedFileCache.h"
#include "store/SaveLeftovers.h"
#include "store/file/FileError.h"
#include "store/file/FileRead.h"
#include "store/file/PathResolver.h"
#include "store/file/SafeReplace.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

// The path as the caller passed it, written with the platform's separator.
std::string displayPath(const std::string& path) {
    return fs::path(path).make_preferred().string();
}

// Where a save of `path` writes: the existing file as found on disk (its letter case; through
// a symbolic link to the file it points to), or a new file of the given name in the existing
// folder.
std::optional<fs::path> saveTarget(const fs::path& path, const fs::path& workDir) {
    if (auto existing = resolvePathIgnoringCase(path, workDir)) {
        std::error_code ec;
        if (fs::is_symlink(*existing, ec)) {
            const fs::path target = fs::canonical(*existing, ec);
            if (!ec)
                return target;
        }
        return existing;
    }
    const fs::path folder = path.parent_path();
    auto resolvedFolder = folder.empty() ? std::optional<fs::path>(workDir)
                                         : resolvePathIgnoringCase(folder, workDir);
    if (!resolvedFolder)
        return std::nullopt;
    return *resolvedFolder / path.filename();
}

// The file a load of `path` reads, as found on disk.
fs::path existingFile(const std::string& path, const fs::path& workDir) {
    auto file = resolvePathIgnoringCase(path, workDir);
    if (!file)
        throw FileError::cannotOpen(displayPath(path));
    return *file;
}

} // namespace

std::string phraseFilePath(std::string_view name) {
    return "Base" + std::string(1, static_cast<char>(fs::path::preferred_separator)) +
           std::string(name);
}

void loadPhraseFile(const std::string& path, std::vector<std::string>& lines,
                    const fs::path& workDir) {
    const fs::path file = existingFile(path, workDir);
    try {
        loadParsedFile(file, displayPath(path), lines);
    } catch (const std::bad_alloc&) { // a file too large for the memory left
        throw FileError::failedToLoad(ENOMEM);
    }
}

std::vector<std::string> loadPhraseFile(const std::string& path, const fs::path& workDir) {
    std::vector<std::string> lines;
    loadPhraseFile(path, lines, workDir);
    return lines;
}

DocumentEnd forEachPhraseFileLine(const std::string& path, const PhraseLineSink& sink,
                                  const fs::path& workDir) {
    const fs::path file = existingFile(path, workDir);
    PhraseLineReader reader(sink);
    try {
        readFileInPieces(file, displayPath(path), [&reader](std::string_view piece, bool last) {
            return reader.feed(piece, last);
        });
    } catch (const std::bad_alloc&) { // a line too long for the memory left
        throw FileError::failedToLoad(ENOMEM);
    } catch (const std::length_error&) {
        throw FileError::failedToLoad(ENOMEM);
    }
    return reader.end();
}

void checkPhraseFileSave(const std::string& path, const std::vector<std::string>& lines,
                         const fs::path& workDir) {
    const auto target = saveTarget(path, workDir);
    if (!target || target->filename().empty())
        throw FileError::cannotCreate(displayPath(path));
    checkFileCanBeReplaced(*target, rtfDocumentSize(lines), displayPath(path));
}

void savePhraseFile(const std::string& path, const std::vector<std::string>& lines,
                    const fs::path& workDir) {
    const auto target = saveTarget(path, workDir);
    if (!target || target->filename().empty())
        throw FileError::cannotCreate(displayPath(path));
    removeOlderVersionsLeftoverOf(*target);
    saveParsedFile(*target, lines, displayPath(path));
}

} // namespace quelta::store
