#pragma once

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

} // namespace quelta::engine
