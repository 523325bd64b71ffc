#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

bool KnowledgeBaseLookup(Dialogue& dialogue) {
    LineList& base = dialogue.RichEdit2;
    dialogue.loadBaseFile(base, store::knowledgeBaseFile);
    for (int i = 1; i < base.count(); ++i) {
        const std::string& record = base.line(i);
        const auto keyLength = recordKeyLength(record);
        // A line without a key is passed over, and so is a key still waiting for its answers.
        if (!keyLength || recordHasNoAnswers(record, *keyLength))
            continue;
        if (!PhraseScan(dialogue.state.InputUpper, std::string_view(record).substr(0, *keyLength)))
            continue;
        const int r = 1 + dialogue.random().below(recordSemicolonCount(record));
        dialogue.state.LastReply = recordAnswer(record, *keyLength, r);
        return true;
    }
    return false;
}

} // namespace quelta::engine
