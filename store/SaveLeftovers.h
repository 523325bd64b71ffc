// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quelta::store {

// Whether `name` is the name of a save's temporary file in a Base folder: the name of a save's
// TemporaryFile ("." + the target's name + "." + ten random letters or digits + ".saving"), or
// the one fixed name that older versions used for the Base's own phrase files ("." + one of
// baseFileNames, in any letter case, + ".saving"). A user's ".notes.saving" is neither.
bool isSaveLeftoverName(std::string_view name);

// The temporary files of saves in `folder`, in name order: regular files whose names
// isSaveLeftoverName knows. Only a save that was killed leaves one behind for good; a live
// save's file shows here too while it runs.
std::vector<std::filesystem::path> findSaveLeftovers(const std::filesystem::path& folder);

// Removes what a killed save of `file` by an older version left beside it, under the one fixed
// name those versions used for the Base's phrase files; no save now creates it.
void removeOlderVersionsLeftoverOf(const std::filesystem::path& file);

// Removes the temporary files of saves in `folder` and nothing else. Safe only while no save can
// be running there, that is under the folder's exclusive lock.
void removeSaveLeftovers(const std::filesystem::path& folder);

} // namespace quelta::store
