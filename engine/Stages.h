// SPDX-License-Identifier: MIT
#pragma once

#include "Dialogue.h"

#include <string>

namespace quelta::engine {

// The stages of one exchange, in the order the pipeline runs them. Each reads and writes the
// dialogue's conversation state and line lists; a failing load or save leaves as FileError.
// A stage that answers sets state.LastReply and returns true.

// A phrase equal to the line before the last line of the view is answered from Povtor.Dat.
bool RepeatCheck(Dialogue& dialogue, const std::string& UserPhrase, const std::string& repeatProbe);

// A phrase holding a word of the insult list (Memo1) is answered from X.Dat.
bool InsultFilter(Dialogue& dialogue);

// The reply choice: with four chances in six a display form of 110 characters or more is
// answered from BigString.Dat; the draw is made for every phrase.
bool ReplyChoice(Dialogue& dialogue, const std::string& UserPhrase);

// The first record of Words.Dat whose key occurs in InputUpper gives one of its answers.
bool KnowledgeBaseLookup(Dialogue& dialogue);

// Draws the reply from W1.Dat or W2.Dat and files the phrase into one of them. Always sets
// LastReply; returns whether learning follows.
bool FallbackReply(Dialogue& dialogue, const std::string& UserPhrase);

// Makes the phrase a new key of Words.Dat and an answer of the previous reply's record.
void LearnPhrase(Dialogue& dialogue, const std::string& UserPhrase);

// Shows the exchange, writes the transcript, hands the reply over to the next exchange and
// recognises a farewell. Never fails.
ExchangeOutcome OutputStage(Dialogue& dialogue, const std::string& UserPhrase);

// One tick of the idle timer; returns whether a remark was added to the view.
bool IdleRemark(Dialogue& dialogue);

// Appends the dated block with the transcript to Log.Quelta.
void writeLogBlock(Dialogue& dialogue, const std::string& dateText, const std::string& timeText);

} // namespace quelta::engine
