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
    if (!texts.open.empty() && texts.open == answer)
        ++removed;
    else
        kept += texts.open;
    if (removed == 0)
        return std::nullopt;
    return kept;
}

void planKnowledgeBase(const std::filesystem::path& workDir, ForgetPlan& plan) {
    const std::string name(store::knowledgeBaseFile);
    const std::vector<std::string> lines =
        store::loadPhraseFile(store::phraseFilePath(name), workDir);
    std::vector<std::string> kept;
    bool changed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto keyLength = i == 0 ? std::nullopt : recordKeyLength(line);
        const int lineNumber = static_cast<int>(i) + 1;
        if (!keyLength) {
            kept.push_back(line);
            continue;
        }
        const std::string key = line.substr(0, *keyLength);
        if (key == plan.UserKey) {
            plan.items.push_back({Kind::Record, name, lineNumber, key, {}});
            changed = true;
            continue;
        }
        int removed = 0;
        const auto shorter = withoutAnswer(line, *keyLength, plan.UserPhrase, removed);
        for (int n = 0; n < removed; ++n)
            plan.items.push_back({Kind::Answer, name, lineNumber, plan.UserPhrase, key});
        kept.push_back(shorter ? *shorter : line);
        changed = changed || shorter.has_value();
    }
    if (changed)
        plan.changedFiles.push_back({name, std::move(kept)});
}

void planList(const std::filesystem::path& workDir, std::string_view file, ForgetPlan& plan) {
    const std::string name(file);
    const std::vector<std::string> lines =
        store::loadPhraseFile(store::phraseFilePath(name), workDir);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && lines[i] == plan.UserPhrase)
            plan.items.push_back({Kind::ListLine, name, static_cast<int>(i) + 1, lines[i], {}});
        else
            kept.push_back(lines[i]);
    }
    if (kept.size() != lines.size())
        plan.changedFiles.push_back({name, std::move(kept)});
}

} // namespace

ForgetPlan planForget(const std::filesystem::path& workDir, std::string_view phrase) {
    ForgetPlan plan;
    plan.UserPhrase = displayForm(phrase);
    plan.UserKey = keyForm(plan.UserPhrase);
    if (plan.UserPhrase.empty())
        return plan;
    planKnowledgeBase(workDir, plan);
    planList(workDir, store::questionListFile, plan);
    planList(workDir, store::otherListFile, plan);
    return plan;
}

void carryOutForget(const std::filesystem::path& workDir, const ForgetPlan& plan) {
    for (const ForgetPlan::ChangedFile& file : plan.changedFiles)
        store::savePhraseFile(store::phraseFilePath(file.name), file.lines, workDir);
}

} // namespace quelta::engine
