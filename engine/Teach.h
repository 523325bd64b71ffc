// SPDX-License-Identifier: MIT
#pragma once

#include "FileChanges.h"
#include "store/BaseLock.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::engine {

// The input line of the window holds no more characters, and neither does a taught text.
inline constexpr std::size_t inputLineLimit = 255;

// A phrase and the answer it is to get from now on. Windows-1251.
struct TeachPair {
    std::string phrase;
    std::string answer;
};

enum class TeachMode {
    Replace, // the answer becomes the record's only answer
    Add,     // the answer joins the answers the record has
};

// Why a pair cannot be taught.
enum class TeachProblem {
    None,
    NoKey,             // the phrase is nothing but closing punctuation and spaces
    KeyHoldsSeparator, // a "^" would end the key early, a ";" would shift its answers
    EmptyAnswer,
    AnswerHoldsSemicolon, // a ";" would split the answer in two
    ControlCharacter,     // a phrase or an answer is one line of printable text
    TooLong,              // longer than the input line holds
};
TeachProblem teachProblem(const TeachPair& pair);
// The problem in words, for a terminal: "the answer is empty".
const char* teachProblemText(TeachProblem problem);

// The key a taught phrase is filed under: its match form without the closing punctuation
// (".", "!", "?", ",", "…") and the spaces at its end, so that the phrase typed with or without
// its closing mark finds it.
std::string taughtKey(std::string_view phrase);

// What teaching one pair did.
struct TaughtRecord {
    std::string key;
    std::vector<std::string> answers; // all the record's answers now
    int formerLine = 0;  // the line (from 1) of the record with this key before; 0 for a new one
    std::string aheadOf; // the key of the record that answered the phrase, now right after it
    // What answers the phrase before any record does, so that the record does not answer it
    // (always for an insult, in 4 chances of 6 for a long phrase).
    std::string insultWord;
    bool longPhrase = false;
};

struct TeachOutcome {
    std::vector<TaughtRecord> taught; // one per pair, in order
    int lineNumber = 0;               // the line (from 1) of the last pair's record as saved
    SavedChange saved;
};

// A pair that cannot be taught: its index in the pairs, and why.
struct TeachRefused : std::invalid_argument {
    TeachRefused(std::size_t index, TeachProblem problem);
    std::size_t index;
    TeachProblem problem;
};

// Teaches each pair in turn, then saves Words.Dat once, all under the Base's lock held alone
// (waited for up to `lockWait`): the record keyed taughtKey(phrase) gets the answer and goes
// just before the first record that answers the phrase today (typed as given, or as its key
// alone or closed by ".", "!" or "?"), or at the end when none does, so that it answers the
// phrase and stands ahead of no other record. A record with that key that exists already is
// changed and moved there, never doubled (with Add its answers are kept and the answer joins
// them). Throws TeachRefused, before anything is read, for a pair that cannot be taught, and
// FileError when Words.Dat cannot be loaded or saved.
TeachOutcome teach(const std::filesystem::path& workDir, const std::vector<TeachPair>& pairs,
                   TeachMode mode, std::chrono::milliseconds lockWait = store::defaultLockWait);

} // namespace quelta::engine
