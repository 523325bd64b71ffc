// SPDX-License-Identifier: MIT
#include "store/file/FileRead.h"

#include "store/file/FileDescriptor.h"
#include "store/file/FileError.h"
#include "store/file/LargePages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t compareChunk = std::size_t{1} << 18;

// Reads up to `room` bytes into `to`, trying again when a signal interrupts; throws on a failure.
std::size_t readSome(int fd, char* to, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd, to, room);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            throw FileError::failedToLoad(errno);
    }
}

// Reads `fd` from its start while it matches the first bytes of `content`, at most `expected`
// bytes, a chunk at a time through a buffer this thread keeps. The first chunk that differs is
// copied into its place in `content`. Returns how many bytes of `content` now hold the file's
// first bytes, and whether they all matched.
std::pair<std::size_t, bool> readWhileSame(int fd, std::size_t expected, std::string& content) {
    thread_local std::unique_ptr<char[]> chunk;
    if (!chunk)
        chunk = std::make_unique<char[]>(compareChunk);
    std::size_t filled = 0;
    while (filled < expected) {
        const std::size_t got =
            readSome(fd, chunk.get(), std::min(compareChunk, expected - filled));
        if (got == 0)
            return {filled, false}; // the file has shrunk since it was measured
        const bool same = std::memcmp(chunk.get(), content.data() + filled, got) == 0;
        if (!same)
            std::memcpy(content.data() + filled, chunk.get(), got);
        filled += got;
        if (!same)
            return {filled, false};
    }
    return {filled, true};
}

// Reads all of `fd`, which held `expectedSize` bytes when it was measured, into `content`,
// reusing its storage. Returns whether `content` held exactly these bytes before.
bool readAll(int fd, off_t expectedSize, std::string& content) {
    const auto expected = static_cast<std::size_t>(expectedSize);
    auto [filled, same] = content.size() == expected ? readWhileSame(fd, expected, content)
                                                     : std::pair<std::size_t, bool>{0, false};
    if (content.size() < expected) {
        if (content.capacity() < expected) {
            content.clear(); // nothing held before is kept: no need to move it
            reserveInLargePages(content, expected);
        }
        content.resize(expected);
    }
    char probe[4096]; // the file may have grown since it was measured
    for (;;) {
        const bool full = filled == content.size();
        char* target = full ? probe : content.data() + filled;
        const std::size_t got = readSome(fd, target, full ? sizeof probe : content.size() - filled);
        if (got == 0)
            break;
        if (full)
            content.append(probe, got);
        filled += got;
        same = false;
    }
    content.resize(filled);
    return same;
}

// Opens `file` for reading and describes it in `info`; throws "Cannot open file" unless it is a
// regular file that can be read.
FileDescriptor openForReading(const fs::path& file, const std::string& displayPath,
                              struct stat& info) {
    // Opening a FIFO without O_NONBLOCK waits for a writer before the type can be checked.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw FileError::cannotOpen(displayPath);
    return fd;
}

} // namespace

std::string readWholeFile(const fs::path& file, const std::string& displayPath) {
    std::string content;
    rereadWholeFile(file, displayPath, content);
    return content;
}

bool rereadWholeFile(const fs::path& file, const std::string& displayPath, std::string& content) {
    struct stat info {};
    const FileDescriptor fd = openForReading(file, displayPath, info);
    try {
        return readAll(fd.get(), info.st_size, content);
    } catch (const std::bad_alloc&) {
        throw FileError::failedToLoad(ENOMEM);
    } catch (const std::length_error&) {
        throw FileError::failedToLoad(ENOMEM);
    }
}

void readFileInPieces(const fs::path& file, const std::string& displayPath,
                      const PieceTaker& take) {
    struct stat info {};
    const FileDescriptor fd = openForReading(file, displayPath, info);
    // Small enough to stay in the processor's cache between the read and the taking.
    std::size_t capacity = std::size_t{1} << 18;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t held = 0;
    for (bool end = false; !end;) {
        while (!end && held < capacity) {
            const std::size_t got = readSome(fd.get(), buffer.get() + held, capacity - held);
            end = got == 0;
            held += got;
        }
        const std::size_t taken = take(std::string_view(buffer.get(), held), end);
        held -= taken;
        std::memmove(buffer.get(), buffer.get() + taken, held);
        if (held == capacity) { // one piece too long to take in parts: room for more of it
            auto larger = std::make_unique_for_overwrite<char[]>(capacity * 2);
            std::memcpy(larger.get(), buffer.get(), held);
            buffer = std::move(larger);
            capacity *= 2;
        }
    }
}

} // namespace quelta::store
