// SPDX-License-Identifier: MIT
#pragma once

#include "engine/KeyTraps.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quelta::tool {

// Reads the word list at `file` (see engine::wordFormsOf); nothing when it cannot be read.
std::optional<engine::WordForms> readWordForms(const std::filesystem::path& file);

// Prints, for each key of the knowledge base `lines` that answers word forms of `words` said
// alone, the forms it is found inside and the longer forms it begins, each a "trap:" line
// with up to a few of the shortest forms, or every form with `all`; then a summary line.
void printKeyTraps(const std::vector<std::string>& lines, const engine::WordForms& words,
                   const std::string& listName, bool all, std::ostream& out);

} // namespace quelta::tool
