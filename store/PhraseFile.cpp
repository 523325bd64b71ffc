// SPDX-License-Identifier: MIT
#include "PhraseFile.h"

#include "FileError.h"
#include "ParsedFileCache.h"
#include "PathResolver.h"
#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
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

// How many lines at the start of `a` and `b` are the same.
size_t sameLinesAtStart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const size_t n = std::min(a.size(), b.size());
    return static_cast<size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()).first -
        a.begin());
}

} // namespace

std::string phraseFilePath(std::string_view name) {
    return "Base" + std::string(1, static_cast<char>(fs::path::preferred_separator)) +
           std::string(name);
}

std::vector<std::string> parsePhraseFileContent(std::string_view content) {
    if (isRtfDocument(content))
        return readRtfLines(content);
    return splitPlainTextLines(content);
}

std::vector<std::string> loadPhraseFile(const std::string& path, const fs::path& workDir) {
    std::vector<std::string> lines;
    loadPhraseFile(path, lines, workDir);
    return lines;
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

std::vector<std::string> loadPhraseFileOnce(const std::string& path, const fs::path& workDir) {
    std::vector<std::string> lines;
    forEachPhraseFileLine(
        path, [&lines](std::string_view line) { lines.emplace_back(line); }, workDir);
    return lines;
}

void forEachPhraseFileLine(const std::string& path, const PhraseLineSink& sink,
                           const fs::path& workDir) {
    const fs::path file = existingFile(path, workDir);
    std::optional<RtfLineReader> rtf;
    std::optional<std::string> plainText; // split only once it is whole
    const auto take = [&](std::string_view piece, bool last, std::uint64_t fileSize) -> size_t {
        if (!rtf && !plainText) {
            if (!last && piece.size() < rtfHeaderGroup.size() && rtfHeaderGroup.starts_with(piece))
                return 0;
            if (isRtfDocument(piece)) {
                rtf.emplace(sink);
            } else {
                plainText.emplace();
                reserveInLargePages(*plainText, static_cast<size_t>(fileSize));
            }
        }
        if (rtf)
            return rtf->feed(piece, last);
        plainText->append(piece);
        if (last)
            for (const std::string& line : splitPlainTextLines(*plainText))
                sink(line);
        return piece.size();
    };
    try {
        readFileInPieces(file, displayPath(path), take);
    } catch (const std::bad_alloc&) { // a file too large for the memory left
        throw FileError::failedToLoad(ENOMEM);
    } catch (const std::length_error&) {
        throw FileError::failedToLoad(ENOMEM);
    }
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
    // What is written is kept, so that loading it back needs no parsing; it is built over what
    // was kept before, and the lines before the first that changed keep their bytes.
    SaveStart start = takeSaveStart(*target);
    const size_t same = start.document.lineEnds.size() == start.lines.size()
                            ? sameLinesAtStart(start.lines, lines)
                            : 0;
    writeRtfDocumentInto(lines, start.document, same);
    replaceFileContents(
        *target, [&start](const ChunkWriter& write) { return write(start.document.bytes); },
        displayPath(path));
    // The kept lines become these: only those from the first change on are copied.
    std::vector<std::string>& kept = start.lines;
    if (kept.capacity() < lines.size())
        kept.reserve(lines.size() + lines.size() / 16); // room for lines added one at a time
    kept.resize(lines.size());
    std::copy(lines.begin() + static_cast<std::ptrdiff_t>(same), lines.end(),
              kept.begin() + static_cast<std::ptrdiff_t>(same));
    rememberWrittenFile(*target, std::move(start), same);
}

} // namespace quelta::store
