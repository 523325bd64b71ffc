// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// A knowledge base record reads: key, "^", then answers each closed by ";". The key is
// everything before the first "^" after the line's first character, so it may begin with "^".

// The key's length, or nothing when the line holds no "^" after its first character.
std::optional<std::size_t> recordKeyLength(std::string_view line);

// Whether the record has no answer text at all: its key's "^" is the line's last character.
bool recordHasNoAnswers(std::string_view line, std::size_t keyLength);

// The number of ";" in the whole record, key included.
int recordSemicolonCount(std::string_view line);

// Answer number `r` (from 1) of a record: the text after the separator (the key's "^" for r = 1,
// the (r - 1)-th ";" of the line otherwise) up to the next ";" or the end of the line. The
// character right after the separator is always taken, even a ";". Requires 1 <= r <= max(1, c)
// for c semicolons, and an answer text after the key.
std::string recordAnswer(std::string_view line, std::size_t keyLength, int r);

// Every reply the lookup may draw from a record with answers: answer r for r from 1 to the
// number of ";" (at least 1), as the lookup numbers them, repeats included.
std::vector<std::string> recordReplies(std::string_view line, std::size_t keyLength);

// The answer part of a record as learning writes it: the texts after the key's "^", each
// closed by ";", and what follows the last ";" (empty in a well-formed record).
struct RecordAnswerTexts {
    std::vector<std::string_view> closed;
    std::string_view open;
};
RecordAnswerTexts recordAnswerTexts(std::string_view line, std::size_t keyLength);

} // namespace quelta::engine
