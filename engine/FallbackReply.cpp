// SPDX-License-Identifier: MIT
#include "ShippedHeaders.h"
#include "StageRules.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

using store::otherListFile;
using store::questionListFile;

std::string_view fallbackReplyList(std::string_view UserPhrase) {
    const bool asksQuestion = !UserPhrase.empty() && UserPhrase.back() == '?';
    return asksQuestion ? questionListFile : otherListFile;
}

bool FallbackReply(Dialogue& dialogue, const std::string& UserPhrase) {
    ConversationState& state = dialogue.state;
    LineList& list = dialogue.RichEdit3;

    const std::string_view replyList = fallbackReplyList(UserPhrase);
    dialogue.loadBaseFile(list, replyList);
    dialogue.drawReplyFrom(list, ReplyStage::Fallback, replyList);

    for (int i = 1; i < list.count(); ++i)
        if (list.line(i) == UserPhrase)
            return true; // already known: not filed again, but still learned

    if (state.PrevReply.empty())
        return false;

    // The phrase is filed by what it answered: a reply holding a question anywhere.
    const bool answeredQuestion = state.PrevReply.find('?') != std::string::npos;
    const std::string_view filingList = answeredQuestion ? questionListFile : otherListFile;
    dialogue.loadBaseFile(list, filingList);
    appendToPhraseFile(list, filingList, UserPhrase);
    dialogue.saveBaseFile(list, filingList);
    return true;
}

} // namespace quelta::engine
