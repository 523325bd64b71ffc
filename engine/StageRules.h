// SPDX-License-Identifier: MIT
#pragma once

#include "store/LineList.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace quelta::engine {

// The decisions of the reply stages, apart from their loads and draws, so that the stages and
// the explanation of a reply decide alike. Each is defined beside the stage that uses it.

// The line number (from 1) of the first word of the insult list `Memo1` that the phrase scan
// finds in InputUpper.
std::optional<int> findInsult(const store::LineList& Memo1, std::string_view InputUpper);

// The chances of the long-phrase answer: a draw d from 1 to 6 makes the long-phrase test unless
// it is 2 or 6, and a display form of longPhraseLength characters or more passes the test.
constexpr std::size_t longPhraseLength = 110;
constexpr int longPhraseChances = 4;
constexpr int replyChoiceSides = 6;
bool drawMakesLongPhraseTest(int d);
bool isLongPhrase(std::string_view UserPhrase);

// The line number (from 1) of the first record of the knowledge base `base` that has answers
// and whose key the phrase scan finds in InputUpper.
std::optional<int> findAnsweringRecord(const store::LineList& base, std::string_view InputUpper);

// The list a fallback reply is drawn from: W1.Dat for a display form ending in "?", W2.Dat
// otherwise.
std::string_view fallbackReplyList(std::string_view UserPhrase);

} // namespace quelta::engine
