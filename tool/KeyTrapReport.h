// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quelta::tool {

// The word forms of a UTF-8 word list (words separated by white space, as a spelling
// dictionary's expansion prints them), as match forms: upper-cased Windows-1251, each once.
struct WordForms {
    std::vector<std::string> forms;
    std::size_t skipped = 0; // words Windows-1251 cannot write
};

// Reads the list at `file`; nothing when it cannot be read.
std::optional<WordForms> readWordForms(const std::filesystem::path& file);

// Prints, for each key of the knowledge base `lines` that answers word forms of `words` said
// alone, the forms it is found inside and the longer forms it begins, each a "trap:" line
// with up to a few of the shortest forms, or every form with `all`; then a summary line.
void printKeyTraps(const std::vector<std::string>& lines, const WordForms& words,
                   const std::string& listName, bool all, std::ostream& out);

} // namespace quelta::tool
