// SPDX-License-Identifier: MIT
#include "KnowledgeBaseLookup.h"
#include "ShippedHeaders.h"
#include "Stages.h"
#include "TextForms.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

namespace {

constexpr std::string_view knowledgeBase = store::knowledgeBaseFile;

// The record format has no escape: a "^" after the key's first character would end the key
// early, and a ";" would split the answer. Such phrases are not written where they would read
// back differently.
bool canBeKey(const std::string& UserKey) {
    return UserKey.find('^', 1) == std::string::npos;
}
bool canBeAnswer(const std::string& UserPhrase) {
    return UserPhrase.find(';') == std::string::npos;
}

} // namespace

void LearnPhrase(Dialogue& dialogue, const std::string& UserPhrase) {
    const ConversationState& state = dialogue.state;
    LineList& base = dialogue.RichEdit2;

    dialogue.loadBaseFile(base, knowledgeBase);
    const std::string UserKey = keyForm(UserPhrase);

    // A phrase typed exactly as an existing key teaches nothing.
    if (firstRecordWithKey(base.lines(), state.InputUpper))
        return;

    if (canBeKey(UserKey)) {
        appendToPhraseFile(base, knowledgeBase, UserKey + "^");
        // Not redundant: each step of learning saves what it did and reads the file back, so
        // the new key is on disk before the answer is added, and the answer step works on
        // the file as it is stored, not on what is in memory.
        dialogue.saveBaseFile(base, knowledgeBase);
        dialogue.loadBaseFile(base, knowledgeBase);
    }

    if (state.PrevReplyUpper.empty() || !canBeAnswer(UserPhrase))
        return;
    const int record = firstRecordWithKey(base.lines(), state.PrevReplyUpper);
    if (record == 0)
        return;

    // The record gains the answer and moves to the end of the file. Read once more, like
    // every step of learning, from the file as it is stored.
    dialogue.loadBaseFile(base, knowledgeBase);
    const std::string extended = base.line(record) + UserPhrase + ";";
    base.remove(record);
    base.append(extended);
    dialogue.saveBaseFile(base, knowledgeBase);
}

} // namespace quelta::engine
