// SPDX-License-Identifier: MIT
#include "store/SaveLeftovers.h"

#include "store/BaseFiles.h"
#include "store/file/TemporaryFile.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quelta::store {

namespace fs = std::filesystem;

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        // Lowers only the ASCII letters A to Z, so bytes of other encodings must match exactly.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// "." + a Base file's name + ".saving": what a save wrote before saves took unique names.
bool isOlderVersionsName(std::string_view name) {
    constexpr std::string_view suffix = ".saving";
    if (!name.starts_with('.') || !name.ends_with(suffix))
        return false;
    // The part between the leading dot and the suffix, for example ".x.saving" (9 bytes) gives
    // substr(1, 9 - 1 - 7) = "x".
    const std::string_view target = name.substr(1, name.size() - 1 - suffix.size());
    return std::any_of(baseFileNames.begin(), baseFileNames.end(),
                       [target](std::string_view file) { return equalIgnoringCase(target, file); });
}

} // namespace

bool isSaveLeftoverName(std::string_view name) {
    return isTemporaryFileName(name) || isOlderVersionsName(name);
}

std::vector<fs::path> findSaveLeftovers(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    // An empty folder means the current directory.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    // A folder that cannot be listed, or an error partway through, ends the search quietly with
    // what was found so far.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link with a leftover's name is never reported
        // or removed; a status error gives no regular type and skips the entry.
        if (isSaveLeftoverName(it->path().filename().string()) &&
            it->symlink_status(typeError).type() == fs::file_type::regular)
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void removeOlderVersionsLeftoverOf(const fs::path& file) {
    const std::string name = "." + file.filename().string() + ".saving";
    // Only a Base file's fixed name qualifies, so leftovers of other files stay; unlink failures
    // are ignored.
    if (isOlderVersionsName(name))
        ::unlink((file.parent_path() / name).c_str());
}

void removeSaveLeftovers(const fs::path& folder) {
    for (const fs::path& leftover : findSaveLeftovers(folder))
        ::unlink(leftover.c_str());
}

} // namespace quelta::store
