// SPDX-License-Identifier: MIT
#include "store/ParsedFileCache.h"

#include "store/file/FileRead.h"
#include "store/file/LargePages.h"
#include "store/file/SafeReplace.h"
#include "store/format/PhraseReader.h"
#include "store/format/RtfWriter.h"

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

// How many lines at the start of `a` and `b` are the same.
std::size_t sameLinesAtStart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()).first -
        a.begin());
}

// A file mostly grows a little at each save: room to spare spares a copy into fresh memory when
// the next document is a few bytes longer. The old bytes stay, to be written over.
void makeRoomToGrow(std::string& bytes) {
    const std::size_t size = bytes.size();
    if (bytes.capacity() >= size + size / 64)
        return;
    std::string larger;
    reserveInLargePages(larger, size + size / 16);
    larger.assign(bytes); // the kept lines' bytes are written again only if they changed
    bytes = std::move(larger);
}

class ParsedFileCache {
public:
    void load(const fs::path& file, const std::string& displayPath,
              std::vector<std::string>& lines) {
        const std::lock_guard lock(mutex_);
        const auto known = find(file);
        if (known == files_.end()) {
            std::string bytes = readWholeFile(file, displayPath);
            std::vector<std::string> parsed = readPhraseLines(bytes);
            keep(ParsedFile{file, WrittenDocument{std::move(bytes), {}}, parsed});
            lines = std::move(parsed);
            return;
        }
        files_.splice(files_.begin(), files_, known);
        reload(*known, displayPath, lines);
    }

    void save(const fs::path& file, const std::vector<std::string>& lines,
              const std::string& displayPath) {
        ParsedFile kept = take(file);
        WrittenDocument& document = kept.document;
        const std::size_t same =
            document.lineEnds.size() == kept.lines.size() ? sameLinesAtStart(kept.lines, lines) : 0;
        writeRtfDocumentInto(lines, document, same);
        replaceFileContents(file, document.bytes, displayPath);
        // The kept lines become these: only those from the first change on are copied.
        if (kept.lines.capacity() < lines.size())
            kept.lines.reserve(lines.size() + lines.size() / 16); // for lines added one at a time
        kept.lines.resize(lines.size());
        std::copy(lines.begin() + static_cast<std::ptrdiff_t>(same), lines.end(),
                  kept.lines.begin() + static_cast<std::ptrdiff_t>(same));
        if (!holdsLineBreak(lines.begin() + static_cast<std::ptrdiff_t>(same), lines.end())) {
            const std::lock_guard lock(mutex_);
            keep(std::move(kept));
        }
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
    // Loads a file kept before: read once into the kept bytes, compared with them as it comes.
    void reload(ParsedFile& known, const std::string& displayPath,
                std::vector<std::string>& lines) {
        std::vector<std::string> parsed;
        try {
            if (rereadWholeFile(known.file, displayPath, known.document.bytes)) {
                ++reuses_;
                copyInto(lines, known.lines);
                return;
            }
            known.document.lineEnds.clear(); // other bytes than this process wrote
            parsed = readPhraseLines(known.document.bytes);
            if (known.document.bytes.size() <= maxFileBytes)
                copyInto(known.lines, parsed);
        } catch (...) {
            forget(known.file); // never bytes with lines that are not theirs
            throw;
        }
        if (known.document.bytes.size() > maxFileBytes)
            forget(known.file);
        lines = std::move(parsed);
        trim();
    }

    // Takes what is kept for `file` out of the cache: the document last written and its lines
    // while the file holds exactly that, else storage to reuse. It stays out until it is kept
    // again, so that a failed save leaves nothing that might not be the file's.
    ParsedFile take(const fs::path& file) {
        ParsedFile taken{file, {}, {}};
        {
            const std::lock_guard lock(mutex_);
            if (const auto known = find(file); known != files_.end()) {
                taken = std::move(*known);
                files_.erase(known);
            }
        }
        makeRoomToGrow(taken.document.bytes);
        return taken;
    }

    std::list<ParsedFile>::iterator find(const fs::path& file) {
        return std::find_if(files_.begin(), files_.end(),
                            [&file](const ParsedFile& known) { return known.file == file; });
    }

    void forget(const fs::path& file) {
        if (const auto known = find(file); known != files_.end())
            files_.erase(known);
    }

    // Keeps `parsed` as the newest file, unless it is too large.
    void keep(ParsedFile parsed) {
        forget(parsed.file);
        if (parsed.document.bytes.size() > maxFileBytes)
            return;
        files_.push_front(std::move(parsed));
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

void saveParsedFile(const fs::path& file, const std::vector<std::string>& lines,
                    const std::string& displayPath) {
    cache().save(file, lines, displayPath);
}

std::size_t parsedFileReuses() {
    return cache().reuses();
}

void forgetParsedFiles() {
    cache().clear();
}

} // namespace quelta::store
