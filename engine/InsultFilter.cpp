// SPDX-License-Identifier: MIT
#include "PhraseScan.h"
#include "StageRules.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

std::optional<int> findInsult(const LineList& Memo1, std::string_view InputUpper) {
    for (int i = 1; i < Memo1.count(); ++i)
        if (PhraseScan(InputUpper, Memo1.line(i)))
            return i;
    return std::nullopt;
}

bool InsultFilter(Dialogue& dialogue) {
    const auto insult = findInsult(dialogue.Memo1, dialogue.state.InputUpper);
    if (!insult)
        return false;
    dialogue.loadBaseFile(dialogue.RichEdit2, store::insultAnswersFile);
    dialogue.drawReplyFrom(dialogue.RichEdit2, ReplyStage::InsultFilter, store::insultAnswersFile);
    // After the draw, the origin's found text is set to the insult line that matched.
    dialogue.state.LastReplyOrigin.found = dialogue.Memo1.line(*insult);
    return true;
}

} // namespace quelta::engine
