// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::store {

// An ordered list of whole lines of Windows-1251 text, indexed from 0. A line never holds
// CR or LF. Loads and saves go through phrase files (see PhraseFile.h).
class LineList {
public:
    LineList() = default;
    LineList(std::initializer_list<std::string> lines) : lines_(lines) {}
    explicit LineList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Replaces all lines with those of the file at `path` (relative to `workDir`, matched
    // without regard to letter case). Throws FileError; on a failure to open, the list keeps
    // its lines.
    void load(const std::string& path, const std::filesystem::path& workDir = {});
    // Writes all lines as an RTF document, crash-safe. Throws FileError.
    void save(const std::string& path, const std::filesystem::path& workDir = {}) const;

    int count() const { return static_cast<int>(lines_.size()); }
    // The line at `index`, or the empty text for an index outside the list. Copies nothing.
    const std::string& line(int index) const;
    // Appends `text`; each CR LF pair (or lone CR or LF) starts a new line, so "x\r\ny\r\n" adds
    // three lines (the last one empty) and "" adds one empty line.
    void append(std::string_view text);
    // Removes the line at `index`; an index outside the list changes nothing.
    void remove(int index);
    void clear() { lines_.clear(); }
    // All lines in order, each followed by CR LF.
    std::string text() const;

    const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

    bool operator==(const LineList&) const = default;

private:
    std::vector<std::string> lines_;
};

} // namespace quelta::store
