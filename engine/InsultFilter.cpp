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
    if (!findInsult(dialogue.Memo1, dialogue.state.InputUpper))
        return false;
    dialogue.loadBaseFile(dialogue.RichEdit2, store::insultAnswersFile);
    dialogue.state.LastReply = dialogue.randomLine(dialogue.RichEdit2);
    return true;
}

} // namespace quelta::engine
