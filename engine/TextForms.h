// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quelta::engine {

// The fixed Cyrillic upper-casing map: "а".."я" (E0..FF) become "А".."Я" (C0..DF) and "ё" (B8)
// becomes "Ё" (A8); every other byte stays as it is, whatever the locale.
char upperCaseByte(char c);
std::string UpperCyrillic(std::string_view text);

// The display form (UserPhrase) of a typed text: its first character upper-cased by the map,
// then a final "," replaced by ".", a final ".", "!" or "?" kept, anything else followed by ".".
// The empty text stays empty.
std::string displayForm(std::string_view typed);

// The match form (InputUpper): the typed text with the map applied, nothing added or trimmed.
std::string matchForm(std::string_view typed);

// The key form (UserKey) of a display form: the map applied to all of it.
std::string keyForm(std::string_view userPhrase);

// The position of the first control character of `text` (below 0x20, 0x7F, or the unmapped
// 0x98), which a phrase file cannot hold in a line of text; nothing when it has none.
std::optional<std::size_t> firstControlCharacter(std::string_view text);

} // namespace quelta::engine
