// SPDX-License-Identifier: MIT
#include "StageRules.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

// Of the draws 1 to 6, only 2 and 6 skip the length test, which leaves longPhraseChances (4) in
// replyChoiceSides (6).
bool drawMakesLongPhraseTest(int d) {
    return d != 2 && d != 6;
}

bool isLongPhrase(std::string_view UserPhrase) {
    return UserPhrase.size() >= longPhraseLength;
}

bool ReplyChoice(Dialogue& dialogue, const std::string& UserPhrase) {
    // d runs from 1 to 6. It is drawn before the length test, so every phrase uses up one draw,
    // whatever its length.
    const int d = dialogue.random().below(replyChoiceSides) + 1;
    if (!drawMakesLongPhraseTest(d))
        return false;
    if (!isLongPhrase(UserPhrase))
        return false;
    dialogue.loadBaseFile(dialogue.RichEdit2, store::longPhraseAnswersFile);
    dialogue.drawReplyFrom(dialogue.RichEdit2, ReplyStage::LongPhrase,
                           store::longPhraseAnswersFile);
    return true;
}

} // namespace quelta::engine
