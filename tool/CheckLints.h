// SPDX-License-Identifier: MIT
#pragma once

#include "store/PhraseFile.h"

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::tool {

// The findings of a check printed so far, problems and warnings counted apart.
class Findings {
public:
    explicit Findings(std::ostream& out) : out_(out) {}
    void problem(const std::string& text);
    void warning(const std::string& text);
    std::size_t problems = 0;
    std::size_t warnings = 0;

private:
    std::ostream& out_;
};

// "3 records", "1 record".
std::string plural(std::size_t count, std::string_view word);

// "Words.Dat line 7: " for the line at `index` (0 being the header line).
std::string lineOf(std::string_view file, std::size_t index);

// The records of the knowledge base, the header line excluded, read with the lookup's own
// record functions: lines that are no record, open answers and keys that never answer; then the
// counts are printed.
void checkRecords(const std::vector<std::string>& lines, Findings& findings, std::ostream& out);

// The signs of a file cut off, which reading goes past.
void lintEnd(std::string_view name, std::size_t lineCount, const store::DocumentEnd& end,
             Findings& findings);

// A line of a phrase list said twice; the header line is not a phrase.
void lintRepeatedLines(std::string_view name, const std::vector<std::string>& lines,
                       Findings& findings);

// Leftovers of interrupted saves in the Base folder. Run under the Base's lock, when no save can
// be running: each one found was left by a save that was interrupted.
void lintLeftovers(const std::filesystem::path& base, Findings& findings);

// A phrase file without even its header line: its first line learned would be taken for the
// header, and a list to draw from is empty.
void lintEmptyFile(const std::filesystem::path& base, std::string_view name,
                   const std::vector<std::string>& lines, Findings& findings);

// Entries of `folder` that Quelta cannot tell apart from one of `wanted`, as it matches names
// without regard to letter case.
void lintCaseTwins(const std::filesystem::path& folder, std::span<const std::string_view> wanted,
                   Findings& findings);

// ASCII letters lowered, the rest kept: how Quelta compares file names.
std::string lowerAscii(std::string text);

} // namespace quelta::tool
