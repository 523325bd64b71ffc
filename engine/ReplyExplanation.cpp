// SPDX-License-Identifier: MIT
#include "ReplyExplanation.h"

#include "BuiltInLists.h"
#include "KnowledgeBaseRecord.h"
#include "StageRules.h"
#include "TextForms.h"
#include "store/BaseFiles.h"
#include "store/LineList.h"
#include "store/PhraseFile.h"

#include <algorithm>

namespace quelta::engine {

using store::LineList;

namespace {

// Reads the file straight from disk into a list of its own. The dialogue's lists are not touched,
// and nothing is saved.
LineList loadBaseFile(const std::filesystem::path& workDir, std::string_view name) {
    LineList list;
    list.load(store::phraseFilePath(name), workDir);
    return list;
}

// Keeps the first occurrence of each line, in file order. Every new line is compared with all the
// lines kept so far.
std::vector<std::string> distinct(const std::vector<std::string>& lines) {
    std::vector<std::string> result;
    for (const std::string& line : lines)
        if (std::find(result.begin(), result.end(), line) == result.end())
            result.push_back(line);
    return result;
}

// A source whose reply is a random line of a whole list, the header line included.
ReplySource listSource(const std::filesystem::path& workDir, ReplyStage stage,
                       std::string_view file) {
    ReplySource source;
    source.stage = stage;
    source.file = std::string(file);
    // The header line stays among the replies, since the stage draws from the whole list.
    source.replies = distinct(loadBaseFile(workDir, file).lines());
    return source;
}

// The knowledge base lookup, or the fallback list when no key is found.
ReplySource lookupOrFallback(const std::filesystem::path& workDir, std::string_view InputUpper,
                             std::string_view UserPhrase) {
    // The knowledge base is read only when no insult matched, because the insult filter returns
    // before this lookup runs.
    const LineList base = loadBaseFile(workDir, store::knowledgeBaseFile);
    const auto found = findAnsweringRecord(base, InputUpper);
    if (!found)
        return listSource(workDir, ReplyStage::Fallback, fallbackReplyList(UserPhrase));
    const std::string& record = base.line(*found);
    const std::size_t keyLength = *recordKeyLength(record);
    ReplySource source;
    source.stage = ReplyStage::KnowledgeBase;
    source.file = std::string(store::knowledgeBaseFile);
    source.lineNumber = *found + 1;
    source.found = record.substr(0, keyLength);
    source.replies = distinct(recordReplies(record, keyLength));
    return source;
}

} // namespace

ReplyExplanation explainReply(const std::filesystem::path& workDir, std::string_view typed,
                              std::chrono::milliseconds lockWait) {
    // A shared lock lets other readers in but keeps writers out, so every file read below belongs
    // to one state of the Base.
    const store::BaseLock lock(workDir, store::LockMode::Shared, lockWait);
    ReplyExplanation explanation;
    explanation.UserPhrase = displayForm(typed);
    const std::string InputUpper = matchForm(typed);

    // The insult filter runs first and returns at once. An insulting phrase never reaches the
    // long-phrase rule or the knowledge base.
    const LineList Memo1 = insultList();
    if (const auto insult = findInsult(Memo1, InputUpper)) {
        ReplySource source =
            listSource(workDir, ReplyStage::InsultFilter, store::insultAnswersFile);
        source.found = Memo1.line(*insult);
        explanation.sources.push_back(std::move(source));
        return explanation;
    }
    // Nothing is drawn here. A long phrase lists the long-phrase source and then, in the same
    // explanation, the source that would answer in the other two chances. A short phrase lists
    // only that second source.
    if (isLongPhrase(explanation.UserPhrase))
        explanation.sources.push_back(
            listSource(workDir, ReplyStage::LongPhrase, store::longPhraseAnswersFile));
    explanation.sources.push_back(lookupOrFallback(workDir, InputUpper, explanation.UserPhrase));
    return explanation;
}

} // namespace quelta::engine
