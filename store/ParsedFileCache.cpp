// SPDX-License-Identifier: MIT
#include "ParsedFileCache.h"

#include "PhraseFile.h"
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

// Bounds on what is kept: the few most recent files, none larger than a quarter of the total.
constexpr std::size_t maxFiles = 8;
constexpr std::size_t maxTotalBytes = std::size_t{1} << 30;
constexpr std::size_t maxFileBytes = maxTotalBytes / 4;
constexpr std::size_t compareChunk = std::size_t{1} << 18;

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
        const auto known = find(file);
        if (known != files_.end() && holdsExactly(file, known->bytes)) {
            files_.splice(files_.begin(), files_, known);
            ++reuses_;
            copyInto(lines, known->lines);
            return;
        }
        std::string bytes = readWholeFile(file, displayPath);
        std::vector<std::string> parsed = parsePhraseFileContent(bytes);
        keep(file, std::move(bytes), parsed);
        lines = std::move(parsed);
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
            files_.erase(known);
        }
        buffer.clear();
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
            entry = files_.insert(files_.begin(), ParsedFile{file, {}, {}});
        else
            files_.splice(files_.begin(), files_, entry);
        try {
            copyInto(entry->lines, lines);
        } catch (...) {
            files_.erase(entry); // never bytes with lines that are not theirs
            throw;
        }
        entry->bytes = std::move(bytes);
        std::size_t total = 0;
        auto it = files_.begin();
        for (std::size_t count = 0; it != files_.end(); ++it, ++count) {
            total += it->bytes.size();
            if (count == maxFiles || total > maxTotalBytes)
                break;
        }
        files_.erase(it, files_.end());
    }

    // Whether `file` now holds exactly `expected`: read to its end in chunks into a buffer kept
    // between loads and compared as it comes. Any failure to read counts as a difference; the
    // full read that follows then reports it.
    bool holdsExactly(const fs::path& file, const std::string& expected) {
        // Non-blocking, so that a FIFO put in the file's place fails the type check below
        // instead of waiting for a writer.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool same = readsAs(fd, expected);
        ::close(fd);
        return same;
    }

    bool readsAs(int fd, std::string_view expected) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<std::size_t>(info.st_size) != expected.size())
            return false;
        if (!chunk_)
            chunk_ = std::make_unique<char[]>(compareChunk);
        for (;;) {
            const ssize_t n = ::read(fd, chunk_.get(), compareChunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return expected.empty();
            const auto got = static_cast<std::size_t>(n);
            if (got > expected.size() || std::memcmp(chunk_.get(), expected.data(), got) != 0)
                return false;
            expected.remove_prefix(got);
        }
    }

    std::mutex mutex_;
    std::list<ParsedFile> files_; // the most recently used first
    std::unique_ptr<char[]> chunk_;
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
