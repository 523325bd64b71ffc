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
    std::string bytes;
    std::vector<std::string> lines;
};

bool holdsLineBreak(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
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
            if (rereadWholeFile(file, displayPath, known->bytes)) {
                ++reuses_;
                copyInto(lines, known->lines);
                return;
            }
            parsed = parsePhraseFileContent(known->bytes);
            if (known->bytes.size() <= maxFileBytes)
                copyInto(known->lines, parsed);
        } catch (...) {
            files_.erase(known); // never bytes with lines that are not theirs
            throw;
        }
        if (known->bytes.size() > maxFileBytes)
            files_.erase(known);
        lines = std::move(parsed);
        trim();
    }

    void remember(const fs::path& file, std::string bytes, const std::vector<std::string>& lines) {
        const std::lock_guard lock(mutex_);
        if (holdsLineBreak(lines)) {
            forget(file);
            return;
        }
        keep(file, std::move(bytes), lines);
    }

    std::string takeBuffer(const fs::path& file) {
        const std::lock_guard lock(mutex_);
        std::string buffer;
        if (const auto known = find(file); known != files_.end()) {
            buffer = std::move(known->bytes);
            spareLines_ = std::move(known->lines);
            files_.erase(known);
        }
        // A file mostly grows a little at each save: room to spare spares a copy into fresh
        // memory when the next document is a few bytes longer.
        const std::size_t size = buffer.size();
        buffer.clear();
        if (buffer.capacity() < size + size / 64)
            reserveInLargePages(buffer, size + size / 16);
        return buffer;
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

    // Keeps `lines` as the parse of `bytes`, in the storage of the file's earlier entry if any.
    void keep(const fs::path& file, std::string bytes, const std::vector<std::string>& lines) {
        auto entry = find(file);
        if (bytes.size() > maxFileBytes) {
            if (entry != files_.end())
                files_.erase(entry);
            return;
        }
        if (entry == files_.end())
            entry = files_.insert(files_.begin(), ParsedFile{file, {}, std::move(spareLines_)});
        else
            files_.splice(files_.begin(), files_, entry);
        try {
            copyInto(entry->lines, lines);
        } catch (...) {
            files_.erase(entry); // never bytes with lines that are not theirs
            throw;
        }
        entry->bytes = std::move(bytes);
        trim();
    }

    // Forgets the least recently used files beyond the bounds.
    void trim() {
        std::size_t total = 0;
        auto it = files_.begin();
        for (std::size_t count = 0; it != files_.end(); ++it, ++count) {
            total += it->bytes.size();
            if (count == maxFiles || total > maxTotalBytes)
                break;
        }
        files_.erase(it, files_.end());
    }

    std::mutex mutex_;
    std::list<ParsedFile> files_;         // the most recently used first
    std::vector<std::string> spareLines_; // storage of lines kept before, for the next entry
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

std::string takeBytesBuffer(const fs::path& file) {
    return cache().takeBuffer(file);
}

void rememberWrittenFile(const fs::path& file, std::string bytes,
                         const std::vector<std::string>& lines) {
    cache().remember(file, std::move(bytes), lines);
}

std::size_t parsedFileReuses() {
    return cache().reuses();
}

void forgetParsedFiles() {
    cache().clear();
}

} // namespace quelta::store
