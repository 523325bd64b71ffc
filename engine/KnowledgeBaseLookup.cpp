#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "StageRules.h"
#include "Stages.h"

namespace quelta::engine {

using store::LineList;

std::optional<int> findAnsweringRecord(const LineList& base, std::string_view InputUpper) {
    for (int i = 1; i < base.count(); ++i) {
        const std::string& record = base.line(i);
        const auto keyLength = recordKeyLength(record);
        // A line without a key is passed over, and so is a key still waiting for its answers.
        if (!keyLength || recordHasNoAnswers(record, *keyLength))
            continue;
        if (PhraseScan(InputUpper, std::string_view(record).substr(0, *keyLength)))
            return i;
    }
    return std::nullopt;
}

bool KnowledgeBaseLookup(Dialogue& dialogue) {
    LineList& base = dialogue.RichEdit2;
    dialogue.loadBaseFile(base, "Words.Dat");
    const auto found = findAnsweringRecord(base, dialogue.state.InputUpper);
    if (!found)
        return false;
    const std::string& record = base.line(*found);
    const int r = 1 + dialogue.random().below(recordSemicolonCount(record));
    dialogue.state.LastReply = recordAnswer(record, *recordKeyLength(record), r);
    return true;
}

} // namespace quelta::engine
