// SPDX-License-Identifier: MIT
#include "Teach.h"

#include "BuiltInLists.h"
#include "KnowledgeBaseRecord.h"
#include "ShippedHeaders.h"
#include "StageRules.h"
#include "TaughtLines.h"
#include "TextForms.h"
#include "store/BaseFiles.h"
#include "store/PhraseFile.h"

#include <algorithm>

namespace quelta::engine {

namespace {

// A space counts as a closing mark, so trailing spaces are stripped along with the punctuation.
bool isClosingMark(char c) {
    return c == '.' || c == '!' || c == '?' || c == ',' || c == '\x85' || c == ' ';
}

// The phrase as it may be typed: as given, and as its key alone or closed by a mark.
std::vector<std::string> formsOf(std::string_view phrase, const std::string& key) {
    // Sorting and removing duplicates means each form is scanned once. For example, if matchForm
    // gives "ABC!", the key is "ABC" and four forms remain: "ABC", "ABC!", "ABC.", "ABC?".
    std::vector<std::string> forms = {matchForm(phrase), key, key + ".", key + "!", key + "?"};
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

// Every answer is closed by ";". For example, key "K" with answers "x" and "y" gives "K^x;y;".
std::string recordOf(const TaughtRecord& taught) {
    std::string record = taught.key + "^";
    for (const std::string& answer : taught.answers)
        record += answer + ";";
    return record;
}

// The answers a record keyed `key` has, in order.
void collectAnswers(std::string_view record, std::size_t keyLength,
                    std::vector<std::string>& answers) {
    // The closed answers come first, then any trailing text not closed by ";".
    const RecordAnswerTexts texts = recordAnswerTexts(record, keyLength);
    answers.insert(answers.end(), texts.closed.begin(), texts.closed.end());
    if (!texts.open.empty())
        answers.emplace_back(texts.open);
}

// Teaches one pair into `lines`; `at` becomes the index of its record. `Memo1` is the insult list.
TaughtRecord teachOne(TaughtLines& lines, const TeachPair& pair, TeachMode mode,
                      const store::LineList& Memo1, std::size_t& at) {
    TaughtRecord taught;
    taught.key = taughtKey(pair.phrase);
    const TaughtLines::Found found = lines.find(formsOf(pair.phrase, taught.key), taught.key);
    // The new record goes right before the first answering record, so the next lookup of this
    // phrase finds the new record first. When no record answers, it goes at the end.
    at = found.answering != 0 ? found.answering : lines.size();
    if (found.answering != 0) {
        const std::string& answering = lines.text(at);
        taught.aheadOf = answering.substr(0, *recordKeyLength(answering));
    }
    // A record keyed by the key itself is among the keyed records. It is erased below, and the new
    // record takes its place.
    if (taught.aheadOf == taught.key)
        taught.aheadOf.clear(); // it answered the phrase itself, and stays where it is
    // In Add mode, the answers of every record with this key are merged into the one new record.
    // In any other mode they are dropped. formerLine is the first such record's line, counted from
    // 1.
    for (const std::size_t i : found.keyed) {
        if (mode == TeachMode::Add)
            collectAnswers(lines.text(i), taught.key.size(), taught.answers);
        if (taught.formerLine == 0)
            taught.formerLine = static_cast<int>(i) + 1;
    }
    // The answer is appended only when it is not already there, so teaching the same pair twice
    // adds nothing.
    if (std::find(taught.answers.begin(), taught.answers.end(), pair.answer) ==
        taught.answers.end())
        taught.answers.push_back(pair.answer);
    // Taken out from the last, so that the places of the others hold.
    for (auto i = found.keyed.rbegin(); i != found.keyed.rend(); ++i) {
        // Erasing a line before `at` shifts it down. For example, with keyed lines {3, 7} and at
        // 5: erasing 7 leaves at 5, then erasing 3 makes it 4.
        lines.erase(*i);
        if (*i < at)
            --at;
    }
    lines.insert(at, recordOf(taught));
    // These only report how the window would treat the phrase. They do not change what is taught.
    if (const auto insult = findInsult(Memo1, matchForm(pair.phrase)))
        taught.insultWord = Memo1.line(*insult);
    taught.longPhrase = isLongPhrase(displayForm(pair.phrase));
    return taught;
}

} // namespace

// Returns the empty text for None.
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
    // Trims marks repeatedly, so "ABC?! " becomes "ABC". A phrase made only of marks leaves an
    // empty key.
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
    // The search for "^" starts after the first character, so a key may begin with "^". A ";"
    // anywhere in the key refuses the pair.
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
    // Every pair is checked before the lock is taken. A refused pair leaves the Base unchanged and
    // reports its index.
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (const TeachProblem problem = teachProblem(pairs[i]); problem != TeachProblem::None)
            throw TeachRefused(i, problem);
    const store::BaseLock lock(workDir, store::LockMode::Exclusive, lockWait);
    const std::vector<std::string> loaded =
        store::loadPhraseFile(store::phraseFilePath(store::knowledgeBaseFile), workDir);
    // The header line is never indexed, so it can never be found as a record.
    TaughtLines lines(loaded);
    if (lines.size() == 0)
        // an empty file gets its shipped header line, so that no record is taken for the header
        lines.insert(0, std::string(shippedHeader(store::knowledgeBaseFile)));
    TeachOutcome outcome;
    std::size_t at = 0;
    const store::LineList Memo1 = insultList();
    // Pairs are taught in order into the same lines, so each pair sees the records taught before
    // it.
    for (const TeachPair& pair : pairs)
        outcome.taught.push_back(teachOne(lines, pair, mode, Memo1, at));
    // This is the line of the last pair's record. With no pairs, `at` stays 0 and the result is 1.
    outcome.lineNumber = static_cast<int>(at) + 1;
    // Only the stretches that changed from the loaded lines are passed as hunks.
    outcome.saved =
        saveFileChanges(workDir, {lines.changeFrom(std::string(store::knowledgeBaseFile), loaded)});
    return outcome;
}

} // namespace quelta::engine
