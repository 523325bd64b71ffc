// SPDX-License-Identifier: MIT
#include "store/file/TemporaryFile.h"

#include "store/file/SystemCalls.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporarySuffix = ".saving";
constexpr std::string_view uniqueAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t uniquePartLength = 10;
constexpr std::size_t longestFileName = NAME_MAX;
// Different names are tried this often before a save gives up on finding a free one.
constexpr int nameAttempts = 100;

// Letters and digits from the system's random source; from the clock and the process where it
// has none. Uniqueness comes from creating the name exclusively; the randomness only keeps the
// tries few.
std::string uniquePart() {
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
        part += uniqueAlphabet[byte % uniqueAlphabet.size()];
    return part;
}

// A fresh temporary name for a save of `targetName`, shortened so that it stays within the
// longest file name however long the target's name is.
std::string temporaryName(const std::string& targetName) {
    const std::size_t room = longestFileName - 2 - uniquePartLength - temporarySuffix.size();
    return "." + targetName.substr(0, room) + "." + uniquePart() + std::string(temporarySuffix);
}

} // namespace

bool isTemporaryFileName(std::string_view name) {
    constexpr std::size_t marks = 2 + uniquePartLength + temporarySuffix.size();
    if (name.size() <= marks || name.size() > longestFileName || name.front() != '.' ||
        !name.ends_with(temporarySuffix))
        return false;
    name.remove_suffix(temporarySuffix.size());
    const std::string_view unique = name.substr(name.size() - uniquePartLength);
    return name[name.size() - uniquePartLength - 1] == '.' &&
           std::all_of(unique.begin(), unique.end(),
                       [](char c) { return uniqueAlphabet.find(c) != std::string_view::npos; });
}

TemporaryFile::TemporaryFile(const fs::path& dir, const std::string& targetName, mode_t mode)
    : dir_(dir), targetName_(targetName) {
    open(mode);
}

TemporaryFile::~TemporaryFile() {
    fd_.close();
    if (named_)
        ::unlink(name_.c_str());
}

bool TemporaryFile::renameTo(const fs::path& target) {
    if (!named_ && !link())
        return false;
    if (!fd_.close() || saveSystemCalls().rename(name_.c_str(), target.c_str()) != 0)
        return false;
    named_ = false;
    return true;
}

void TemporaryFile::open(mode_t mode) {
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

bool TemporaryFile::link() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        name_ = dir_ / temporaryName(targetName_);
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace quelta::store
