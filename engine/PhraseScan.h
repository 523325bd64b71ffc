#pragma once

#include <string_view>

namespace quelta::engine {

// Whether `word` occurs in `text`, found by a single forward pass that never backs up: a
// character that breaks a partial match is not tried again as the start of a new one, so an
// occurrence that begins inside a broken partial match is missed. An empty word is never found.
bool PhraseScan(std::string_view text, std::string_view word);

} // namespace quelta::engine
