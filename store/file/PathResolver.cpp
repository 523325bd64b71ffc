// SPDX-License-Identifier: MIT
#include "store/file/PathResolver.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// symlink_status keeps a link whose target is missing counted as an entry, so it can still be
// matched; any error counts as no entry.
bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The entry of `dir` that `name` names, matched without regard to letter case.
std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
    // An exact spelling wins without listing the folder at all.
    if (entryExists(dir / name))
        return name;
    std::error_code ec;
    // An empty `dir`, which a relative path with an empty workDir gives, lists the current folder.
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A failure partway through the listing keeps the best match found so far.
        if (ec)
            break;
        const std::string candidate = it->path().filename().string();
        // Among several case variants the smallest in byte order wins: "README" beats "Readme",
        // since 'E' (0x45) sorts before 'e' (0x65).
        if (equalIgnoringCase(candidate, name) && (!best || candidate < *best))
            best = candidate;
    }
    return best;
}

} // namespace

std::optional<fs::path> resolvePathIgnoringCase(const fs::path& path, const fs::path& workDir) {
    fs::path resolved = path.is_absolute() ? path.root_path() : workDir;
    for (const fs::path& component : path.relative_path()) {
        const std::string name = component.string();
        // These components are appended as they are, unmatched; ".." is left for the system to
        // follow.
        if (name.empty() || name == "." || name == "..") {
            resolved /= component;
            continue;
        }
        const auto entry = findEntry(resolved, name);
        if (!entry)
            return std::nullopt;
        resolved /= *entry;
    }
    return resolved;
}

} // namespace quelta::store
