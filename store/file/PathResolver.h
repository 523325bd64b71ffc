// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>

namespace quelta::store {

// Finds the file or folder that `path` (relative to `workDir`, or absolute) names when each
// component is matched without regard to ASCII letter case. Where several entries match one
// component, the exact spelling wins, otherwise the smallest name in byte order. Returns
// nothing when a component matches no entry.
std::optional<std::filesystem::path> resolvePathIgnoringCase(const std::filesystem::path& path,
                                                             const std::filesystem::path& workDir);

} // namespace quelta::store
