// SPDX-License-Identifier: MIT
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>

namespace quelta::engine {

// Whether `word` occurs in `text`, found by a single forward pass that never backs up: a
// character that breaks a partial match is not tried again as the start of a new one, so an
// occurrence that begins inside a broken partial match is missed. An empty word is never found.
bool PhraseScan(std::string_view text, std::string_view word);

// One step of that pass: the length of the partial match of a non-empty `word` after
// character `c`, from a partial match of `run` characters (run < word.size()).
std::size_t phraseScanStep(std::string_view word, std::size_t run, char c);

// Whether every text in which PhraseScan finds `later` also makes it find `earlier`, so that
// a record keyed `later` never answers behind one keyed `earlier`. Exact for the pass above:
// the two passes are run side by side over every possible text. False when a word is empty.
bool phraseScanAlwaysFindsFirst(std::string_view earlier, std::string_view later);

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
