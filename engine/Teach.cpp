// SPDX-License-Identifier: MIT
#include "Teach.h"

#include "BuiltInLists.h"
#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"
#include "StageRules.h"
#include "TextForms.h"
#include "store/BaseFiles.h"
#include "store/PhraseFile.h"

#include <algorithm>

namespace quelta::engine {

namespace {

// A line of Words.Dat while pairs are taught, with the line it was in the file as loaded.
struct TeachLine {
    std::string text;
    std::ptrdiff_t loaded = -1; // -1 for a line taught here
};

bool isClosingMark(char c) {
    return c == '.' || c == '!' || c == '?' || c == ',' || c == '\x85' || c == ' ';
}

// The records that matter to one phrase: the first with answers that PhraseScan finds in any
// of its forms (0 for none), and every record keyed by its key.
struct RecordsOfPhrase {
    std::size_t answering = 0;
    std::vector<std::size_t> keyed;
};

RecordsOfPhrase findRecords(const std::vector<TeachLine>& lines, std::string_view phrase,
                            const std::string& key) {
    const std::vector<std::string> forms = {matchForm(phrase), key, key + ".", key + "!",
                                            key + "?"};
    std::string allForms;
    for (const std::string& form : forms)
        allForms += form + '\n';
    const PhraseScanFilter filter(allForms); // finds every beginning of each form, and more
    RecordsOfPhrase found;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view record = lines[i].text;
        const auto keyLength = recordKeyLength(record);
        if (!keyLength)
            continue;
        const std::string_view recordKey = record.substr(0, *keyLength);
        if (recordKey == key)
            found.keyed.push_back(i);
        if (found.answering != 0 || recordHasNoAnswers(record, *keyLength) ||
            !filter.mayBegin(recordKey.substr(0, 2)))
            continue;
        if (std::any_of(forms.begin(), forms.end(),
                        [&](const std::string& form) { return PhraseScan(form, recordKey); }))
            found.answering = i;
    }
    return found;
}

std::string recordOf(const TaughtRecord& taught) {
    std::string record = taught.key + "^";
    for (const std::string& answer : taught.answers)
        record += answer + ";";
    return record;
}

// The answers a record keyed `key` has, in order.
void collectAnswers(std::string_view record, std::size_t keyLength,
                    std::vector<std::string>& answers) {
    const RecordAnswerTexts texts = recordAnswerTexts(record, keyLength);
    answers.insert(answers.end(), texts.closed.begin(), texts.closed.end());
    if (!texts.open.empty())
        answers.emplace_back(texts.open);
}

// Teaches one pair into `lines`; `at` becomes the index of its record.
TaughtRecord teachOne(std::vector<TeachLine>& lines, const TeachPair& pair, TeachMode mode,
                      std::size_t& at) {
    TaughtRecord taught;
    taught.key = taughtKey(pair.phrase);
    const RecordsOfPhrase found = findRecords(lines, pair.phrase, taught.key);
    at = found.answering != 0 ? found.answering : lines.size();
    if (found.answering != 0) {
        const std::string& answering = lines[at].text;
        taught.aheadOf = answering.substr(0, *recordKeyLength(answering));
    }
    if (taught.aheadOf == taught.key)
        taught.aheadOf.clear(); // it answered the phrase itself, and stays where it is
    for (const std::size_t i : found.keyed) {
        if (mode == TeachMode::Add)
            collectAnswers(lines[i].text, taught.key.size(), taught.answers);
        if (taught.formerLine == 0)
            taught.formerLine = static_cast<int>(i) + 1;
    }
    if (std::find(taught.answers.begin(), taught.answers.end(), pair.answer) ==
        taught.answers.end())
        taught.answers.push_back(pair.answer);
    // Taken out from the last, so that the places of the others hold.
    for (auto i = found.keyed.rbegin(); i != found.keyed.rend(); ++i) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*i));
        if (*i < at)
            --at;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TeachLine{recordOf(taught)});
    const store::LineList Memo1 = insultList();
    if (const auto insult = findInsult(Memo1, matchForm(pair.phrase)))
        taught.insultWord = Memo1.line(*insult);
    taught.longPhrase = isLongPhrase(displayForm(pair.phrase));
    return taught;
}

// The change from the lines as loaded to `lines`: each stretch of loaded lines taken away,
// with the lines taught just before the next loaded line that is kept, is one hunk.
FileChange changeOf(const std::vector<std::string>& loaded, std::vector<TeachLine>& lines) {
    FileChange change{std::string(store::knowledgeBaseFile), {}, {}};
    std::size_t nextLoaded = 0;
    std::vector<std::string> taught;
    const auto closeStretch = [&](std::size_t upTo) {
        const auto begin = loaded.begin() + static_cast<std::ptrdiff_t>(nextLoaded);
        const auto end = loaded.begin() + static_cast<std::ptrdiff_t>(upTo);
        if (upTo > nextLoaded || !taught.empty())
            change.hunks.push_back(LineHunk{nextLoaded, {begin, end}, std::move(taught)});
        taught.clear();
        nextLoaded = upTo + 1;
    };
    for (TeachLine& line : lines) {
        if (line.loaded < 0)
            taught.push_back(line.text);
        else
            closeStretch(static_cast<std::size_t>(line.loaded));
        change.lines.push_back(std::move(line.text));
    }
    closeStretch(loaded.size());
    return change;
}

} // namespace

const char* teachProblemText(TeachProblem problem) {
    switch (problem) {
    case TeachProblem::None:
        break;
    case TeachProblem::NoKey:
        return "the phrase has no text before its closing marks";
    case TeachProblem::KeyHoldsSeparator:
        return "the phrase holds a \"^\" or a \";\", which the knowledge base cannot keep in a key";
    case TeachProblem::EmptyAnswer:
        return "the answer is empty";
    case TeachProblem::AnswerHoldsSemicolon:
        return "the answer holds a \";\", which separates answers";
    case TeachProblem::ControlCharacter:
        return "a control character";
    case TeachProblem::TooLong:
        return "longer than the input line holds";
    }
    return "";
}

std::string taughtKey(std::string_view phrase) {
    std::string key = matchForm(phrase);
    while (!key.empty() && isClosingMark(key.back()))
        key.pop_back();
    return key;
}

TeachProblem teachProblem(const TeachPair& pair) {
    if (firstControlCharacter(pair.phrase) || firstControlCharacter(pair.answer))
        return TeachProblem::ControlCharacter;
    if (pair.phrase.size() > inputLineLimit || pair.answer.size() > inputLineLimit)
        return TeachProblem::TooLong;
    const std::string key = taughtKey(pair.phrase);
    if (key.empty())
        return TeachProblem::NoKey;
    if (key.find('^', 1) != std::string::npos || key.find(';') != std::string::npos)
        return TeachProblem::KeyHoldsSeparator;
    if (pair.answer.empty())
        return TeachProblem::EmptyAnswer;
    if (pair.answer.find(';') != std::string::npos)
        return TeachProblem::AnswerHoldsSemicolon;
    return TeachProblem::None;
}

TeachRefused::TeachRefused(std::size_t pairIndex, TeachProblem why)
    : std::invalid_argument(teachProblemText(why)), index(pairIndex), problem(why) {}

TeachOutcome teach(const std::filesystem::path& workDir, const std::vector<TeachPair>& pairs,
                   TeachMode mode, std::chrono::milliseconds lockWait) {
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (const TeachProblem problem = teachProblem(pairs[i]); problem != TeachProblem::None)
            throw TeachRefused(i, problem);
    const store::BaseLock lock(workDir, store::LockMode::Exclusive, lockWait);
    const std::vector<std::string> loaded =
        store::loadPhraseFile(store::phraseFilePath(store::knowledgeBaseFile), workDir);
    std::vector<TeachLine> lines;
    lines.reserve(loaded.size() + pairs.size() + 1);
    for (std::size_t i = 0; i < loaded.size(); ++i)
        lines.push_back(TeachLine{loaded[i], static_cast<std::ptrdiff_t>(i)});
    if (lines.empty())
        lines.push_back(TeachLine{}); // a header line, so that no record is taken for it
    TeachOutcome outcome;
    std::size_t at = 0;
    for (const TeachPair& pair : pairs)
        outcome.taught.push_back(teachOne(lines, pair, mode, at));
    outcome.lineNumber = static_cast<int>(at) + 1;
    outcome.saved = saveFileChanges(workDir, {changeOf(loaded, lines)});
    return outcome;
}

} // namespace quelta::engine
