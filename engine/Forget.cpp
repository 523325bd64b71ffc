// SPDX-License-Identifier: MIT
#include "Forget.h"

#include "KnowledgeBaseRecord.h"
#include "TextForms.h"
#include "store/BaseFiles.h"
#include "store/PhraseFile.h"

#include <optional>

namespace quelta::engine {

namespace {

using Kind = ForgottenItem::Kind;

// The record without the answers equal to `answer`, or nothing when it holds none.
std::optional<std::string> withoutAnswer(std::string_view record, std::size_t keyLength,
                                         std::string_view answer, int& removed) {
    const RecordAnswerTexts texts = recordAnswerTexts(record, keyLength);
    // The key and the single character after it are kept; each surviving closed answer is written
    // back with its ';'.
    std::string kept(record.substr(0, keyLength + 1));
    removed = 0;
    for (std::string_view text : texts.closed) {
        if (text == answer) {
            ++removed;
            continue;
        }
        kept += text;
        kept += ';';
    }
    // An empty open text never counts as a removal.
    if (!texts.open.empty() && texts.open == answer)
        ++removed;
    else
        kept += texts.open;
    // Returning nothing tells the caller to keep the line untouched, so no hunk is made for it.
    if (removed == 0)
        return std::nullopt;
    return kept;
}

std::vector<std::string> loadBaseFile(const std::filesystem::path& workDir,
                                      const std::string& name) {
    return store::loadPhraseFile(store::phraseFilePath(name), workDir);
}

void planKnowledgeBase(const std::filesystem::path& workDir, ForgetPlan& plan) {
    const std::string name(store::knowledgeBaseFile);
    const std::vector<std::string> lines = loadBaseFile(workDir, name);
    LineEditor editor(lines);
    for (; !editor.atEnd();) {
        const std::size_t i = editor.next();
        const std::string& line = lines[i];
        const auto keyLength = i == 0 ? std::nullopt : recordKeyLength(line);
        const int lineNumber = static_cast<int>(i) + 1;
        if (!keyLength) {
            editor.keep();
            continue;
        }
        const std::string key = line.substr(0, *keyLength);
        // A record keyed by the phrase goes whole; its answers are not listed as Answer items and
        // are not checked against the phrase.
        if (key == plan.UserKey) {
            plan.items.push_back({Kind::Record, name, lineNumber, key, {}});
            editor.drop();
            continue;
        }
        int removed = 0;
        auto shorter = withoutAnswer(line, *keyLength, plan.UserPhrase, removed);
        // One item per removed copy: a record holding the phrase twice yields two Answer items
        // with the same line number.
        for (int n = 0; n < removed; ++n)
            plan.items.push_back({Kind::Answer, name, lineNumber, plan.UserPhrase, key});
        if (shorter)
            editor.replace(std::move(*shorter));
        else
            editor.keep();
    }
    FileChange change = fileChangeOf(name, editor);
    // A file with nothing removed adds no change, so forget saves only the files that change.
    if (!change.hunks.empty())
        plan.changedFiles.push_back(std::move(change));
}

void planList(const std::filesystem::path& workDir, std::string_view file, ForgetPlan& plan) {
    const std::string name(file);
    const std::vector<std::string> lines = loadBaseFile(workDir, name);
    LineEditor editor(lines);
    for (; !editor.atEnd();) {
        const std::size_t i = editor.next();
        // Every line equal to the phrase goes, not just the first; i > 0 spares the header.
        if (i > 0 && lines[i] == plan.UserPhrase) {
            plan.items.push_back({Kind::ListLine, name, static_cast<int>(i) + 1, lines[i], {}});
            editor.drop();
        } else {
            editor.keep();
        }
    }
    FileChange change = fileChangeOf(name, editor);
    if (!change.hunks.empty())
        plan.changedFiles.push_back(std::move(change));
}

ForgetPlan findWhatToForget(const std::filesystem::path& workDir, std::string_view phrase) {
    ForgetPlan plan;
    // The display form is what answers and list lines are compared with; the key form, derived
    // from it, is what record keys are compared with.
    plan.UserPhrase = displayForm(phrase);
    plan.UserKey = keyForm(plan.UserPhrase);
    // An empty display form finds nothing and reads no file.
    if (plan.UserPhrase.empty())
        return plan;
    planKnowledgeBase(workDir, plan);
    planList(workDir, store::questionListFile, plan);
    planList(workDir, store::otherListFile, plan);
    return plan;
}

} // namespace

ForgetPlan planForget(const std::filesystem::path& workDir, std::string_view phrase,
                      std::chrono::milliseconds lockWait) {
    // Shared: the plan only reads, so other readers can hold the lock at the same time.
    const store::BaseLock lock(workDir, store::LockMode::Shared, lockWait);
    return findWhatToForget(workDir, phrase);
}

ForgetOutcome forget(const std::filesystem::path& workDir, std::string_view phrase,
                     std::chrono::milliseconds lockWait) {
    // Held from reading what is to go to the last save.
    const store::BaseLock lock(workDir, store::LockMode::Exclusive, lockWait);
    ForgetOutcome outcome{findWhatToForget(workDir, phrase), {}};
    // When nothing was found, no file is saved and `saved` stays empty.
    if (!outcome.plan.items.empty())
        outcome.saved = saveFileChanges(workDir, outcome.plan.changedFiles);
    return outcome;
}

} // namespace quelta::engine
