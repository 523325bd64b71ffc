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

// Whether a Windows-1251 byte is a control character, which no phrase may hold: a line break
// would split it in the phrase files, and any other would be learned into a key. These are the
// bytes below 0x20, 0x7F, and 0x98, the code page's one byte without a character.
bool isControlCharacter(unsigned char c);

// "the control character 0x1B at position 3" for the first control character of `text`
// (positions counted from 1), or nothing when `text` holds none.
std::optional<std::string> describeFirstControlCharacter(std::string_view text);

// The position of the first control character of `text`, counted from 0; nothing when it has
// none.
std::optional<std::size_t> firstControlCharacter(std::string_view text);

} // namespace quelta::engine
