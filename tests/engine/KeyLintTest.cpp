// SPDX-License-Identifier: MIT
// The knowledge base's own lint: keys that can never answer, and the word forms a short key
// answers from inside them.
#include "engine/KeyLint.h"

#include "EngineTestSupport.h"
#include "engine/KeyTraps.h"
#include "engine/KnowledgeBaseLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;

TEST(DeadKeys, shadowedAndLowerCaseKeysAreFound_keysWithoutAnswersHideNothing) {
    const std::vector<std::string> lines = cpLines({
        "Заголовок",           // 0
        "ПРИВЕТ^Здравствуй.;", // 1
        "ПРИВЕТЛИВ^Спасибо.;", // 2: begins with the key of line 1
        "АБ^Да.;",             // 3
        "ААБ^Нет.;",           // 4: the scan finds АБ in ААБ only after a break, so it answers
        "ЖДУ^",                // 5: waits for answers, so hides nothing
        "ЖДУ ТЕБЯ^Иду.;",      // 6
        "мяу^Мур.;",           // 7: the upper-cased phrase never holds it
        "КАК^Так.;",           // 8
        "ТАК КАК^Вот.;",       // 9
        "ПРИВ^Ага.;",          // 10: shorter than the key that holds it
        "ПРИВЕТ^Опять.;",      // 11: the same key again
    });
    const std::vector<DeadKey> dead = findDeadKeys(lines);

    ASSERT_EQ(dead.size(), 4u);
    EXPECT_EQ(dead[0].index, 2u);
    EXPECT_EQ(dead[0].reason, DeadKey::Reason::Shadowed);
    EXPECT_EQ(dead[0].shadowIndex, 1u);
    EXPECT_EQ(dead[0].shadowKey, cp("ПРИВЕТ"));
    EXPECT_EQ(dead[1].index, 7u);
    EXPECT_EQ(dead[1].reason, DeadKey::Reason::LowerCase);
    EXPECT_EQ(dead[2].index, 9u);
    EXPECT_EQ(dead[2].shadowKey, cp("КАК"));
    EXPECT_EQ(dead[3].index, 11u);
    EXPECT_EQ(dead[3].shadowIndex, 1u);
}

TEST(KeyTraps, formsAreSortedIntoInsideAndLonger_andGoToTheFirstRecordThatAnswers) {
    const std::vector<std::string> lines = cpLines({
        "Заголовок",
        "ЗАРАБОТ^Про заработок.;", // 1: a guard before the stem
        "РАБОТ^Про работу.;",      // 2
        "ПОКА^Пока!;",             // 3
        "ТИГР^",                   // 4: no answers, catches nothing
        "ИГРА^Про игры.;",         // 5
        "НИЧЕЙ^Ничья.;",           // 6: found in no form
    });
    const std::vector<std::string> forms = cpLines(
        {"ЗАРАБОТОК", "РАБОТА", "ОБРАБОТКА", "ПОКА", "ПОКАЗАТЬ", "ОПОКА", "ТИГРА", "ИГРАТЬ"});
    const std::vector<KeyTrap> traps = findKeyTraps(lines, forms);

    ASSERT_EQ(traps.size(), 4u);
    EXPECT_EQ(traps[0].index, 1u);
    EXPECT_TRUE(traps[0].inside.empty());
    EXPECT_EQ(traps[0].longer, cpLines({"ЗАРАБОТОК"}));
    EXPECT_EQ(traps[1].key, cp("РАБОТ"));
    EXPECT_EQ(traps[1].inside, cpLines({"ОБРАБОТКА"}));
    EXPECT_EQ(traps[1].longer, cpLines({"РАБОТА"}));
    EXPECT_EQ(traps[2].key, cp("ПОКА")); // the form equal to the key is no trap
    EXPECT_EQ(traps[2].inside, cpLines({"ОПОКА"}));
    EXPECT_EQ(traps[2].longer, cpLines({"ПОКАЗАТЬ"}));
    EXPECT_EQ(traps[3].index, 5u);
    EXPECT_EQ(traps[3].inside, cpLines({"ТИГРА"}));
    EXPECT_EQ(traps[3].longer, cpLines({"ИГРАТЬ"}));
}

// Over random knowledge bases and word lists of a few letters, each form is listed under
// exactly the record the lookup answers it with, so the report says what the window would do.
TEST(KeyTraps, agreeWithTheLookupForEveryForm) {
    std::mt19937 generator(7);
    const auto randomWord = [&](std::size_t maxLength) {
        std::string word(1 + generator() % maxLength, 'a');
        for (char& c : word)
            c = "abc"[generator() % 3];
        return word;
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> lines{"header"};
        for (int r = 0; r < 12; ++r)
            lines.push_back(randomWord(3) + (generator() % 5 == 0 ? "^" : "^x;"));
        std::vector<std::string> forms;
        for (int f = 0; f < 200; ++f)
            forms.push_back(randomWord(7));
        std::sort(forms.begin(), forms.end());
        forms.erase(std::unique(forms.begin(), forms.end()), forms.end());

        std::vector<std::size_t> listedUnder(forms.size(), 0);
        for (const KeyTrap& trap : findKeyTraps(lines, forms))
            for (const auto* list : {&trap.inside, &trap.longer})
                for (const std::string& form : *list) {
                    const auto at = std::lower_bound(forms.begin(), forms.end(), form);
                    ASSERT_EQ(listedUnder[at - forms.begin()], 0u) << form << " listed twice";
                    listedUnder[at - forms.begin()] = trap.index;
                }
        for (std::size_t f = 0; f < forms.size(); ++f) {
            const auto found = static_cast<std::size_t>(firstRecordFoundIn(lines, forms[f]));
            const bool isTheKey = found != 0 && lines[found].starts_with(forms[f] + "^");
            EXPECT_EQ(listedUnder[f], isTheKey ? 0 : found) << forms[f];
        }
    }
}

} // namespace
} // namespace quelta::engine
