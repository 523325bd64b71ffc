#include "StageRules.h"
#include "Stages.h"

namespace quelta::engine {

using store::LineList;

namespace {
const char* const questionList = "W1.Dat";
const char* const otherList = "W2.Dat";
} // namespace

const char* fallbackReplyList(std::string_view UserPhrase) {
    const bool asksQuestion = !UserPhrase.empty() && UserPhrase.back() == '?';
    return asksQuestion ? questionList : otherList;
}

bool FallbackReply(Dialogue& dialogue, const std::string& UserPhrase) {
    ConversationState& state = dialogue.state;
    LineList& list = dialogue.RichEdit3;

    dialogue.loadBaseFile(list, fallbackReplyList(UserPhrase));
    state.LastReply = dialogue.randomLine(list);

    for (int i = 1; i < list.count(); ++i)
        if (list.line(i) == UserPhrase)
            return true; // already known: not filed again, but still learned

    if (state.PrevReply.empty())
        return false;

    // The phrase is filed by what it answered: a reply holding a question anywhere.
    const bool answeredQuestion = state.PrevReply.find('?') != std::string::npos;
    const char* const filingList = answeredQuestion ? questionList : otherList;
    dialogue.loadBaseFile(list, filingList);
    list.append(UserPhrase);
    dialogue.saveBaseFile(list, filingList);
    return true;
}

} // namespace quelta::engine
