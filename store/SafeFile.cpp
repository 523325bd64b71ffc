// SPDX-License-Identifier: MIT
#include "SafeFile.h"

#include "FileError.h"
#include "SystemCalls.h"

#include <algorithm>
#include <array>
#include <attr/libattr.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporarySuffix = ".saving";
constexpr std::size_t uniquePartLength = 10;
constexpr std::size_t longestFileName = NAME_MAX;
// Different names are tried this often before a save gives up on finding a free one.
constexpr int nameAttempts = 100;

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    void reset(int fd) {
        close();
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close() {
        if (fd_ < 0)
            return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Letters and digits from the system's random source; from the clock and the process where it
// has none. Uniqueness comes from creating the name exclusively; the randomness only keeps the
// tries few.
std::string uniquePart() {
    static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, uniquePartLength> bytes{};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
        static_cast<ssize_t>(bytes.size())) {
        static unsigned long counter = 0;
        unsigned long long mix = static_cast<unsigned long long>(
                                     std::chrono::steady_clock::now().time_since_epoch().count()) ^
                                 (static_cast<unsigned long long>(::getpid()) << 32) ^ ++counter;
        for (auto& byte : bytes) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string part;
    for (const unsigned char byte : bytes)
        part += alphabet[byte % alphabet.size()];
    return part;
}

// A fresh temporary name for a save of `targetName`, shortened so that it stays within the
// longest file name however long the target's name is.
std::string temporaryName(const std::string& targetName) {
    const std::size_t room = longestFileName - 2 - uniquePartLength - temporarySuffix.size();
    return "." + targetName.substr(0, room) + "." + uniquePart() + std::string(temporarySuffix);
}

// The temporary file of a save; removed again unless it was renamed into place. Its name is
// created exclusively, so it is never another save's file.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& dir, const std::string& targetName, mode_t mode)
        : dir_(dir), targetName_(targetName) {
        open(mode);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.close();
        if (named_)
            ::unlink(name_.c_str());
    }

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }

    // Gives the file its name in the folder, then renames it to `target`.
    bool renameTo(const fs::path& target) {
        if (!named_ && !link())
            return false;
        if (!fd_.close() || saveSystemCalls().rename(name_.c_str(), target.c_str()) != 0)
            return false;
        named_ = false;
        return true;
    }

private:
    void open(mode_t mode) {
#ifdef O_TMPFILE
        // An unnamed file vanishes with the process if it is killed before it is linked.
        if (unnamedTemporaryFilesAllowed() && ::access("/proc/self/fd", X_OK) == 0) {
            fd_.reset(
                ::open(dir_.empty() ? "." : dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd_.valid())
                return;
        }
#endif
        for (int attempt = 0; attempt < nameAttempts && !fd_.valid(); ++attempt) {
            name_ = dir_ / temporaryName(targetName_);
            fd_.reset(
                ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
            if (!fd_.valid() && errno != EEXIST)
                return;
        }
        named_ = fd_.valid();
    }

    bool link() {
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.get());
        for (int attempt = 0; attempt < nameAttempts; ++attempt) {
            name_ = dir_ / temporaryName(targetName_);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                named_ = true;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    fs::path dir_;
    std::string targetName_;
    fs::path name_;
    FileDescriptor fd_;
    bool named_ = false;
};

void syncFolder(const fs::path& dir) {
    FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        saveSystemCalls().fsync(fd.get());
}

// Every attribute but those the system's table marks as never to be copied; access control
// lists included.
int keepAttribute(const char* name, struct error_context* context) {
    return attr_copy_action(name, context) != ATTR_ACTION_SKIP;
}

// Copies the extended attributes of `source` to the temporary file. A source that cannot be
// read has none that this save could have kept.
bool copyAttributes(const fs::path& source, int targetFd) {
    FileDescriptor sourceFd(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (!sourceFd.valid())
        return true;
    return attr_copy_fd(source.c_str(), sourceFd.get(), nullptr, targetFd, keepAttribute,
                        nullptr) == 0;
}

constexpr size_t compareChunk = size_t{1} << 18;

// Reads `fd` from its start while it matches the first bytes of `content`, at most `expected`
// bytes, a chunk at a time through a buffer this thread keeps. The first chunk that differs is
// copied into its place in `content`. Returns how many bytes of `content` now hold the file's
// first bytes, and whether they all matched.
std::pair<size_t, bool> readWhileSame(int fd, size_t expected, std::string& content) {
    thread_local std::unique_ptr<char[]> chunk;
    if (!chunk)
        chunk = std::make_unique<char[]>(compareChunk);
    size_t filled = 0;
    while (filled < expected) {
        const ssize_t n = ::read(fd, chunk.get(), std::min(compareChunk, expected - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::failedToLoad(errno);
        }
        if (n == 0)
            return {filled, false}; // the file has shrunk since it was measured
        const auto got = static_cast<size_t>(n);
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
    const auto expected = static_cast<size_t>(expectedSize);
    auto [filled, same] = content.size() == expected ? readWhileSame(fd, expected, content)
                                                     : std::pair<size_t, bool>{0, false};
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
        const size_t room = full ? sizeof probe : content.size() - filled;
        const ssize_t n = ::read(fd, target, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError::failedToLoad(errno);
        }
        if (n == 0)
            break;
        if (full)
            content.append(probe, static_cast<size_t>(n));
        filled += static_cast<size_t>(n);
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

void reserveInLargePages(std::string& content, size_t size) {
    constexpr size_t largePage = size_t{2} << 20;
    content.reserve(size);
    if (size < 2 * largePage)
        return;
    const auto start = reinterpret_cast<uintptr_t>(content.data());
    const uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const uintptr_t last = (start + content.capacity()) & ~(largePage - 1);
    if (last > first) // only a hint: without large pages the memory works as well
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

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
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    // Small enough to stay in the processor's cache between the read and the taking.
    size_t capacity = size_t{1} << 18;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    size_t held = 0;
    for (bool end = false; !end;) {
        while (!end && held < capacity) {
            const ssize_t n = ::read(fd.get(), buffer.get() + held, capacity - held);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw FileError::failedToLoad(errno);
            end = n == 0;
            held += static_cast<size_t>(n);
        }
        const size_t taken = take(std::string_view(buffer.get(), held), end, fileSize);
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

namespace {

// The status of the file a save replaces, or nothing when there is none yet. Throws "Cannot
// create file" for one that is read-only (no write permission bit, even for root) or not a
// regular file.
std::optional<struct stat> replacedFile(const fs::path& file, const std::string& displayPath) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    const bool readOnly =
        (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
    if (!S_ISREG(info.st_mode) || readOnly)
        throw FileError::cannotCreate(displayPath);
    return info;
}

} // namespace

void checkFileCanBeReplaced(const fs::path& file, std::uint64_t size,
                            const std::string& displayPath) {
    if (replacedFile(file, displayPath)) {
        const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid())
            throw FileError::cannotCreate(displayPath);
    }
    const fs::path dir = file.parent_path();
    const char* const folder = dir.empty() ? "." : dir.c_str();
    if (::access(folder, W_OK | X_OK) != 0)
        throw FileError::cannotCreate(displayPath);
    struct statvfs room {};
    if (::statvfs(folder, &room) == 0 &&
        static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize < size)
        throw FileError::failedToSave(ENOSPC);
}

void replaceFileContents(const fs::path& file, const ContentProducer& produce,
                         const std::string& displayPath) {
    mode_t mode = 0666; // a new file: the umask applies
    const std::optional<struct stat> existing = replacedFile(file, displayPath);
    if (existing)
        mode = existing->st_mode & 07777;

    const fs::path dir = file.parent_path();
    const std::string targetName = file.filename().string();
    // The one fixed temporary name that earlier versions used; no save now creates it.
    ::unlink((dir / ("." + targetName + std::string(temporarySuffix))).c_str());
    TemporaryFile temp(dir, targetName, mode);
    if (!temp.valid())
        throw FileError::cannotCreate(displayPath);
    if (existing) {
        if (::geteuid() == 0) {
            // Best effort: the saved lines matter more than who owns the file that holds them.
            [[maybe_unused]] const int ignored =
                ::fchown(temp.fd(), existing->st_uid, existing->st_gid);
        }
        ::fchmod(temp.fd(), mode); // the umask must not narrow the permissions
        if (!copyAttributes(file, temp.fd()))
            throw FileError::failedToSave(errno);
    }
    const int fd = temp.fd();
    int writeError = 0;
    const bool written = produce([fd, &writeError](std::string_view chunk) {
        if (writeAll(fd, chunk))
            return true;
        writeError = errno;
        return false;
    });
    if (!written)
        throw FileError::failedToSave(writeError);
    if (saveSystemCalls().fsync(fd) != 0)
        throw FileError::failedToSave(errno);
    if (!temp.renameTo(file))
        throw FileError::cannotCreate(displayPath);
    syncFolder(dir);
}

bool isSaveLeftoverName(std::string_view name) {
    return name.size() > 1 + temporarySuffix.size() && name.front() == '.' &&
           name.ends_with(temporarySuffix);
}

std::vector<fs::path> findSaveLeftovers(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isSaveLeftoverName(it->path().filename().string()) &&
            it->symlink_status(typeError).type() == fs::file_type::regular)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void removeSaveLeftovers(const fs::path& folder) {
    for (const fs::path& leftover : findSaveLeftovers(folder))
        ::unlink(leftover.c_str());
}

} // namespace quelta::store
