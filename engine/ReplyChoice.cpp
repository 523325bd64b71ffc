#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

namespace {
constexpr std::size_t longPhraseLength = 110;
}

bool ReplyChoice(Dialogue& dialogue, const std::string& UserPhrase) {
    const int d = dialogue.random().below(6) + 1;
    if (d == 2 || d == 6)
        return false;
    if (UserPhrase.size() < longPhraseLength)
        return false;
    dialogue.loadBaseFile(dialogue.RichEdit2, store::longPhraseAnswersFile);
    dialogue.state.LastReply = dialogue.randomLine(dialogue.RichEdit2);
    return true;
}

} // namespace quelta::engine
