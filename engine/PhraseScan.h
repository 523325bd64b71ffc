#pragma once

#include <bitset>
#include <string_view>

namespace quelta::engine {

// Whether `word` occurs in `text`, found by a single forward pass that never backs up: a
// character that breaks a partial match is not tried again as the start of a new one, so an
// occurrence that begins inside a broken partial match is missed. An empty word is never found.
bool PhraseScan(std::string_view text, std::string_view word);

// The characters and the pairs of adjacent characters of one text, for passing over at once
// the words that PhraseScan cannot find in it: a word it finds is a contiguous part of the text,
// so each of its beginnings is one too.
class PhraseScanFilter {
public:
    explicit PhraseScanFilter(std::string_view text);
    // False when `beginning` (the first one or two characters of a word) is not in the text, so
    // that PhraseScan finds no word that begins so; true otherwise.
    bool mayBegin(std::string_view beginning) const;

private:
    static std::size_t pairIndex(char first, char second);

    std::bitset<256> characters_;
    std::bitset<256 * 256> pairs_;
};

} // namespace quelta::engine
