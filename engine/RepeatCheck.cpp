// SPDX-License-Identifier: MIT
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

// Answers only when the phrase equals repeatProbe byte for byte. Povtor.Dat is loaded into
// RichEdit2 first because the reply is drawn from that list.
bool RepeatCheck(Dialogue& dialogue, const std::string& UserPhrase,
                 const std::string& repeatProbe) {
    if (UserPhrase != repeatProbe)
        return false;
    dialogue.loadBaseFile(dialogue.RichEdit2, store::repeatAnswersFile);
    dialogue.drawReplyFrom(dialogue.RichEdit2, ReplyStage::Repeat, store::repeatAnswersFile);
    return true;
}

} // namespace quelta::engine
