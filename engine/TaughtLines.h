// SPDX-License-Identifier: MIT
#pragma once

#include "FileChanges.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// The lines of a knowledge base while pairs are taught into it, each record found by its key at
// once: teaching a pair costs about as much as the keys that begin like parts of its phrase,
// not a reading of every record, so that a file of thousands of pairs holds the Base for a
// moment only.
class TaughtLines {
public:
    explicit TaughtLines(const std::vector<std::string>& loaded);

    // For a phrase typed as each of `forms`, each of which begins with `key`: the index of the
    // first record with answers whose key PhraseScan finds in one of them (0 for none), and of
    // every record keyed `key`.
    struct Found {
        std::size_t answering = 0;
        std::vector<std::size_t> keyed;
    };
    Found find(const std::vector<std::string>& forms, const std::string& key);

    std::size_t size() const { return lines_.size(); }
    const std::string& text(std::size_t at) const { return lines_[at]->text; }
    void erase(std::size_t at);
    // A new line before line `at` (at the end for size()).
    void insert(std::size_t at, std::string text);

    // The change from the lines as loaded to these: each stretch of loaded lines taken away,
    // with the lines taught just before the next loaded line that is kept, is one hunk.
    FileChange changeFrom(std::string name, const std::vector<std::string>& loaded) const;

private:
    struct Line {
        std::string text;
        std::ptrdiff_t loaded = -1; // its index as loaded; -1 for a line taught here
        std::size_t keyLength = 0;  // 0: not a record (or the header line)
        bool answered = false;
        bool marked = false; // found by the phrase being taught
    };

    void index(Line& line);
    void unindex(Line& line);
    void markRecordsFoundIn(const std::string& form, std::vector<Line*>& marked);
    void markRecordsEndingIn(const std::string& form, std::size_t tail, std::vector<Line*>& marked);
    void mark(std::vector<Line*>& keyed, const std::string& form, std::vector<Line*>& marked);
    // Where a key counts in beginnings_.
    static std::size_t beginningOf(std::string_view key);
    bool keyMayBeginAt(std::string_view text) const;

    std::vector<std::unique_ptr<Line>> lines_;
    // In order, so that the keys that begin a part of a phrase are found by narrowing down.
    std::map<std::string, std::vector<Line*>, std::less<>> byKey_;
    // How many keys begin with each character and with each pair of characters: a place of a
    // phrase where no key begins is passed over at once.
    std::vector<std::uint32_t> beginnings_ = std::vector<std::uint32_t>(256 + 256 * 256);
};

} // namespace quelta::engine
