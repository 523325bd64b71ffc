// SPDX-License-Identifier: MIT
#include "ParsedFileCache.h"

#include "PhraseFile.h"
#include "SafeFile.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

// Bounds on what is kept: the few most recent files, none larger than a quarter of the total.
constexpr std::size_t maxFiles = 8;
constexpr std::size_t maxTotalBytes = std::size_t{1} << 30;
constexpr std::size_t maxFileBytes = maxTotalBytes / 4;

struct ParsedFile {
    fs::path file;
    WrittenDocument document; // the bytes, with line ends when this process wrote them
    std::vector<std::string> lines;
};

bool holdsLineBreak(std::vector<std::string>::const_iterator begin,
                    std::vector<std::string>::const_iterator end) {
    return std::any_of(begin, end, [](const std::string& line) {
        return std::memchr(line.data(), '\n', line.size()) ||
               std::memchr(line.data(), '\r', line.size());
    });
}

// Copies `from` into `to`, into the strings already there where they have room; a list that
// grows takes some room to spare, so that a line added at a time does not move every line.
void copyInto(std::vector<std::string>& to, const std::vector<std::string>& from) {
    if (to.capacity() < from.size())
        to.reserve(from.size() + from.size() / 16);
    to = from;
}

class ParsedFileCache {
public:
    void load(const fs::path& file, const std::string& displayPath,
              std::vector<std::string>& lines) {
        const std::lock_guard lock(mutex_);
        auto known = find(file);
        if (known == files_.end()) {
            std::string bytes = readWholeFile(file, displayPath);
            std::vector<std::string> parsed = parsePhraseFileContent(bytes);
            keep(file, std::move(bytes), parsed);
            lines = std::move(parsed);
            return;
        }
        // The file is read once into the kept bytes, compared with them as it comes.
        files_.splice(files_.begin(), files_, known);
        std::vector<std::string> parsed;
        try {
            if (rereadWholeFile(file, displayPath, known->document.bytes)) {
                ++reuses_;
                copyInto(lines, known->lines);
                return;
            }
            known->document.lineEnds.clear(); // other bytes than this process wrote
            parsed = parsePhraseFileContent(known->document.bytes);
            if (known->document.bytes.size() <= maxFileBytes)
                copyInto(known->lines, parsed);
        } catch (...) {
            files_.erase(known); // never bytes with lines that are not theirs
            throw;
        }
        if (known->document.bytes.size() > maxFileBytes)
            files_.erase(known);
        lines = std::move(parsed);
        trim();
    }

    void remember(const fs::path& file, SaveStart written, std::size_t firstNew) {
        const std::lock_guard lock(mutex_);
        forget(file);
        const auto& lines = written.lines;
        if (written.document.bytes.size() > maxFileBytes ||
            holdsLineBreak(lines.begin() + static_cast<std::ptrdiff_t>(firstNew), lines.end()))
            return;
        files_.push_front(ParsedFile{file, std::move(written.document), std::move(written.lines)});
        trim();
    }

    SaveStart takeSaveStart(const fs::path& file) {
        const std::lock_guard lock(mutex_);
        SaveStart start;
        if (const auto known = find(file); known != files_.end()) {
            start.document = std::move(known->document);
            start.lines = std::move(known->lines);
            files_.erase(known);
        }
        // A file mostly grows a little at each save: room to spare spares a copy into fresh
        // memory when the next document is a few bytes longer. The old bytes stay, to be
        // written over.
        std::string& bytes = start.document.bytes;
        const std::size_t size = bytes.size();
        if (bytes.capacity() < size + size / 64) {
            std::string larger;
            reserveInLargePages(larger, size + size / 16);
            larger.assign(bytes); // the kept lines' bytes are written again only if they changed
            bytes = std::move(larger);
        }
        return start;
    }

    std::size_t reuses() {
        const std::lock_guard lock(mutex_);
        return reuses_;
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        files_.clear();
    }

private:
    std::list<ParsedFile>::iterator find(const fs::path& file) {
        return std::find_if(files_.begin(), files_.end(),
                            [&file](const ParsedFile& known) { return known.file == file; });
    }

    void forget(const fs::path& file) {
        if (const auto known = find(file); known != files_.end())
            files_.erase(known);
    }

    // Keeps `lines` as the parse of `bytes`.
    void keep(const fs::path& file, std::string bytes, const std::vector<std::string>& lines) {
        forget(file);
        if (bytes.size() > maxFileBytes)
            return;
        files_.push_front(ParsedFile{file, WrittenDocument{std::move(bytes), {}}, lines});
        trim();
    }

    // Forgets the least recently used files beyond the bounds.
    void trim() {
        std::size_t total = 0;
        auto it = files_.begin();
        for (std::size_t count = 0; it != files_.end(); ++it, ++count) {
            total += it->document.bytes.size();
            if (count == maxFiles || total > maxTotalBytes)
                break;
        }
        files_.erase(it, files_.end());
    }

    std::mutex mutex_;
    std::list<ParsedFile> files_; // the most recently used first
    std::size_t reuses_ = 0;
};

ParsedFileCache& cache() {
    static ParsedFileCache instance;
    return instance;
}

} // namespace

void loadParsedFile(const fs::path& file, const std::string& displayPath,
                    std::vector<std::string>& lines) {
    cache().load(file, displayPath, lines);
}

SaveStart takeSaveStart(const fs::path& file) {
    return cache().takeSaveStart(file);
}

void rememberWrittenFile(const fs::path& file, SaveStart written, std::size_t firstNew) {
    cache().remember(file, std::move(written), firstNew);
}

std::size_t parsedFileReuses() {
    return cache().reuses();
}

void forgetParsedFiles() {
    cache().clear();
}

} // namespace quelta::store
