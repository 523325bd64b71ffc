// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quelta::engine {

// The stage of the reply pipeline (or the idle timer) that gives a reply.
enum class ReplyStage {
    Repeat,        // the phrase repeats the last one: a line of Povtor.Dat
    InsultFilter,  // a word of the insult list found: a line of X.Dat
    LongPhrase,    // the long-phrase rule: a line of BigString.Dat
    KnowledgeBase, // an answer of a record of Words.Dat
    Fallback,      // no key found: a line of W1.Dat or W2.Dat
    IdleRemark,    // a silence: a line of Pause.Dat
};

// Where one reply shown in the conversation came from, recorded by the stage that drew it, at
// the moment it drew it. Line numbers count from 1, the header line being line 1; they tell
// the file as it was then. All text is Windows-1251.
struct ReplyOrigin {
    ReplyStage stage = ReplyStage::Fallback;
    std::string file;     // the phrase file the reply was drawn from, e.g. "Povtor.Dat"
    int lineNumber = 0;   // the line drawn (KnowledgeBase: the record's line); 0 for an empty file
    std::string found;    // InsultFilter: the word found; KnowledgeBase: the record's key
    int answerNumber = 0; // KnowledgeBase: which answer of the record, from 1

    bool operator==(const ReplyOrigin&) const = default;
};

} // namespace quelta::engine
