// SPDX-License-Identifier: MIT
// The Base that ships with Quelta, against everyday phrases of a new user: each phrase of the
// fixture names the key of Words.Dat that should answer it, and the answer must come from
// that record through the same lookup the window uses.
#include "EngineTestSupport.h"
#include "engine/BuiltInLists.h"
#include "engine/KnowledgeBaseRecord.h"
#include "engine/StageRules.h"
#include "engine/TextForms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quelta::engine {
namespace {

struct EverydayPhrase {
    std::string phrase; // UTF-8, as typed
    std::string key;    // UTF-8; empty when no record should answer
};

std::vector<EverydayPhrase> everydayPhrases() {
    std::ifstream in(std::string(QUELTA_SOURCE_DIR) + "/tests/engine/fixtures/EverydayPhrases.txt");
    std::vector<EverydayPhrase> phrases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        phrases.push_back(
            {line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
    return phrases;
}

store::LineList shippedKnowledgeBase() {
    store::LineList base;
    base.load(store::phraseFilePath("Words.Dat"), QUELTA_SOURCE_DIR);
    return base;
}

// The key of the record that answers `typed` as a first phrase, "" when none does, or the
// insult filter's mark when the phrase never reaches the knowledge base.
std::string answeringKey(const store::LineList& base, const std::string& typed) {
    const std::string InputUpper = matchForm(test::cp(typed));
    if (findInsult(insultList(), InputUpper))
        return "(insult filter)";
    const auto record = findAnsweringRecord(base, InputUpper);
    if (!record)
        return "";
    const std::string& line = base.line(*record);
    return store::cp1251ToUtf8(line.substr(0, *recordKeyLength(line)));
}

TEST(ShippedBase, answersNineInTenEverydayPhrasesFromTheFittingRecord) {
    const auto phrases = everydayPhrases();
    ASSERT_FALSE(phrases.empty());
    const store::LineList base = shippedKnowledgeBase();
    std::size_t fitting = 0;
    std::string misses;
    for (const EverydayPhrase& row : phrases) {
        const std::string key = answeringKey(base, row.phrase);
        if (!row.key.empty() && key == row.key)
            ++fitting;
        else
            misses +=
                "  «" + row.phrase + "»: expected «" + row.key + "», answered by «" + key + "»\n";
    }
    const double share = static_cast<double>(fitting) / static_cast<double>(phrases.size());
    EXPECT_GE(share, 0.9) << fitting << " of " << phrases.size() << " answered fittingly\n"
                          << misses;
    RecordProperty("fittingShare", std::to_string(share));
}

TEST(ShippedBase, everyExpectedKeyIsARecordWithAnswers) {
    const store::LineList base = shippedKnowledgeBase();
    std::vector<std::string> keys;
    for (int i = 1; i < base.count(); ++i) {
        const std::string& line = base.line(i);
        const auto keyLength = recordKeyLength(line);
        if (keyLength && !recordHasNoAnswers(line, *keyLength))
            keys.push_back(store::cp1251ToUtf8(line.substr(0, *keyLength)));
    }
    for (const EverydayPhrase& row : everydayPhrases()) {
        if (!row.key.empty()) {
            EXPECT_NE(std::find(keys.begin(), keys.end(), row.key), keys.end()) << row.key;
        }
    }
}

// A short stem inside a longer word must not answer: each of these is answered by a guard
// record placed before the stem.
TEST(ShippedBase, stemsInsideLongerWords_areAnsweredByTheirGuards) {
    const store::LineList base = shippedKnowledgeBase();
    const std::vector<EverydayPhrase> traps = {
        {"Она очень приветливая", "ПРИВЕТЛИВ"},
        {"Мы покатались на велосипеде", "ПОКАТ"},
        {"А у тебя есть друзья?", "У ТЕБЯ ЕСТЬ ДРУЗЬЯ"},
        {"Я смотрю в окошко", "ОКОШК"},
        {"Я проиграл", "ПРОИГРА"},
        {"На улице прохладно", "ПРОХЛАДН"},
        {"Мне всё неясно", "НЕЯСНО"},
        {"Купил билеты", "БИЛЕТ"},
    };
    for (const EverydayPhrase& trap : traps)
        EXPECT_EQ(answeringKey(base, trap.phrase), trap.key) << trap.phrase;
}

} // namespace
} // namespace quelta::engine
