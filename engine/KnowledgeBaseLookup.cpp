// SPDX-License-Identifier: MIT
#include "KnowledgeBaseLookup.h"

#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "StageRules.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

int firstRecordFoundIn(const std::vector<std::string>& lines, std::string_view phrase) {
    const PhraseScanFilter filter(phrase);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view record = lines[i];
        if (record.size() < 2)
            continue; // no key
        // The key's first characters (one when the record's second character ends the key)
        // must be in the phrase; most records are passed over here, before their key is read.
        if (!filter.mayBegin(record.substr(0, record[1] == '^' ? 1 : 2)))
            continue;
        const auto keyLength = recordKeyLength(record);
        // A line without a key is passed over, and so is a key still waiting for its answers.
        if (!keyLength || recordHasNoAnswers(record, *keyLength))
            continue;
        if (PhraseScan(phrase, record.substr(0, *keyLength)))
            return static_cast<int>(i);
    }
    return 0;
}

int firstRecordWithKey(const std::vector<std::string>& lines, std::string_view key) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A line whose key equals `key` has its "^" right after it; most lines are passed over
        // on that one character before their key is looked for.
        if (line.size() <= key.size() || line[key.size()] != '^' || !line.starts_with(key))
            continue;
        if (recordKeyLength(line) == key.size())
            return static_cast<int>(i);
    }
    return 0;
}

std::optional<int> findAnsweringRecord(const store::LineList& base, std::string_view InputUpper) {
    const int found = firstRecordFoundIn(base.lines(), InputUpper);
    return found == 0 ? std::nullopt : std::optional<int>(found);
}

bool KnowledgeBaseLookup(Dialogue& dialogue) {
    store::LineList& base = dialogue.RichEdit2;
    dialogue.loadBaseFile(base, store::knowledgeBaseFile);
    const auto found = findAnsweringRecord(base, dialogue.state.InputUpper);
    if (!found)
        return false;
    const std::string& record = base.line(*found);
    const std::size_t keyLength = *recordKeyLength(record);
    const int r = 1 + dialogue.random().below(recordSemicolonCount(record));
    dialogue.state.LastReply = recordAnswer(record, keyLength, r);
    dialogue.state.LastReplyOrigin =
        ReplyOrigin{ReplyStage::KnowledgeBase, std::string(store::knowledgeBaseFile), *found + 1,
                    record.substr(0, keyLength), r};
    return true;
}

} // namespace quelta::engine
