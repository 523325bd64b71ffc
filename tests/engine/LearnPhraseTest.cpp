// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::toKnowledgeBase;
using Lines = std::vector<std::string>;

// Each case is one exchange that misses the knowledge base and reaches learning (the previous
// reply is set, so the phrase is filed first); the W lists hold only their header line.
struct LearnCase {
    // Becomes the test's name through the lambda at the end of the table, so it must be a valid
    // gtest name.
    const char* name;
    std::vector<std::string> wordsBefore; // the whole file, UTF-8
    const char* previousReply;            // as it was shown
    const char* typed;
    std::vector<std::string> wordsAfter;
};

// Lets gtest name a failing case by its name alone instead of printing its vectors.
void PrintTo(const LearnCase& c, std::ostream* os) {
    *os << c.name;
}

// DialogueTest supplies the base folder, the dialogue and say(); the parameter supplies the case.
class LearnPhraseTable : public DialogueTest, public testing::WithParamInterface<LearnCase> {};

TEST_P(LearnPhraseTable, learning_writesTheKnowledgeBaseAsExpected) {
    const LearnCase& c = GetParam();
    base.write("Words.Dat", cpLines(c.wordsBefore));
    // Both fields get the reply as shown, not upper-cased: the exchange upper-cases it itself, so
    // «Как дела?» still finds «КАК ДЕЛА?^».
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp(c.previousReply);

    say(c.typed, {toKnowledgeBase, 0});

    EXPECT_EQ(base.read("Words.Dat"), cpLines(c.wordsAfter));
}

// The existing-key check uses the typed phrase upper-cased as typed: «привет.» matches «ПРИВЕТ.^»
// and writes nothing, while «привет» is filed as «ПРИВЕТ.» with a period added and appended again.
// When the previous reply has a record, such as «КАК ДЕЛА?^», the new key is appended first, and
// that record follows it at the end with «Хорошо.;» added. Latin letters are not upper-cased, so
// «OK.» is no match for «ok.^».
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LearnPhraseTable,
    testing::Values(
        LearnCase{"phraseTypedAsAnExistingKey_writesNothing",
                  {"header", "ПРИВЕТ.^", "КАК ДЕЛА?^"},
                  "Как дела?",
                  "привет.",
                  {"header", "ПРИВЕТ.^", "КАК ДЕЛА?^"}},
        LearnCase{"keyFormDifferingFromTheMatchForm_addsTheKeyAgain",
                  {"header", "ПРИВЕТ.^"},
                  "Ну.",
                  "привет",
                  {"header", "ПРИВЕТ.^", "ПРИВЕТ.^"}},
        LearnCase{"previousReplyThatIsNoKey_addsOnlyTheNewRecord",
                  {"header"},
                  "Сам такой.",
                  "ладно",
                  {"header", "ЛАДНО.^"}},
        LearnCase{"previousRepliesRecord_getsThePhraseAndMovesToTheEnd",
                  {"header", "КАК ДЕЛА?^", "ПОКА.^"},
                  "как дела?",
                  "хорошо",
                  {"header", "ПОКА.^", "ХОРОШО.^", "КАК ДЕЛА?^Хорошо.;"}},
        LearnCase{"firstOfDuplicateKeys_getsTheAnswer",
                  {"header", "КАК ДЕЛА?^Первый.;", "КАК ДЕЛА?^"},
                  "Как дела?",
                  "хорошо",
                  {"header", "КАК ДЕЛА?^", "ХОРОШО.^", "КАК ДЕЛА?^Первый.;Хорошо.;"}},
        LearnCase{"phraseRepeatingThePreviousReply_becomesItsOwnFirstAnswer",
                  {"header"},
                  "Ну и ну.",
                  "ну и ну.",
                  {"header", "НУ И НУ.^Ну и ну.;"}},
        LearnCase{"linesWithoutKey_arePassedOverByKeyCheckAndAnswerStep",
                  {"header", "", "ПРИВЕТ", "x"},
                  "привет",
                  "привет",
                  {"header", "", "ПРИВЕТ", "x", "ПРИВЕТ.^"}},
        LearnCase{"latinLettersKeepTheirCase",
                  {"header", "ok.^"},
                  "Ну.",
                  "OK.",
                  {"header", "ok.^", "OK.^"}},
        LearnCase{"emptyFile_getsItsShippedHeaderBeforeTheNewRecord",
                  {},
                  "Ну.",
                  "привет",
                  {"Я многое знаю, но ещё больше хочу узнать от тебя.", "ПРИВЕТ.^"}},
        // The record format has no escape: nothing is written that would read back otherwise.
        LearnCase{"phraseWithACaretAfterItsFirstCharacter_isAnAnswerButNoKey",
                  {"header", "КАК ДЕЛА?^"},
                  "Как дела?",
                  "а^б",
                  {"header", "КАК ДЕЛА?^А^б.;"}},
        LearnCase{"phraseStartingWithACaret_isAKey", {"header"}, "Ну.", "^_", {"header", "^_.^"}},
        LearnCase{"phraseWithASemicolon_isAKeyButNoAnswer",
                  {"header", "КАК ДЕЛА?^"},
                  "Как дела?",
                  "да; нет",
                  {"header", "КАК ДЕЛА?^", "ДА; НЕТ.^"}}),
    [](const testing::TestParamInfo<LearnCase>& info) { return info.param.name; });

// Saving a read-only Words.Dat would fail, so a reply that is still shown proves that this path
// writes nothing.
TEST_F(DialogueTest, phraseTypedAsAnExistingKey_neverWritesTheKnowledgeBase) {
    base.write("Words.Dat", cpLines({"header", "ПРИВЕТ.^"}));
    base.makeReadOnly("Words.Dat"); // any save would fail
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Ну.");
    EXPECT_TRUE(say("привет.", {toKnowledgeBase, 0}).shown);
}

// The first «КАК ДЕЛА?^» takes «Хорошо.» and moves behind «ХОРОШО.^». The second exchange then
// finds the untouched copy first, so each copy gets one answer.
TEST_F(DialogueTest, duplicateKeys_takeTheAnswersInTurn) {
    base.write("Words.Dat", cpLines({"header", "КАК ДЕЛА?^", "КАК ДЕЛА?^"}));
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Как дела?");
    say("хорошо", {toKnowledgeBase, 0});
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Как дела?");
    say("отлично", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header", "ХОРОШО.^", "КАК ДЕЛА?^Хорошо.;",
                                               "ОТЛИЧНО.^", "КАК ДЕЛА?^Отлично.;"}));
}

// «ёжик?» finds «ЁЖИК?^», so the stored reply is upper-cased during the exchange, Ё included; the
// reply the exchange leaves is the file's first line.
TEST_F(DialogueTest, previousReply_isUpperCasedOnlyAtTheNextExchange) {
    base.write("Words.Dat", cpLines({"header", "ЁЖИК?^"}));
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("ёжик?");
    say("да", {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.state.PrevReply, "header");
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header", "ДА.^", "ЁЖИК?^Да.;"}));
}

} // namespace
} // namespace quelta::engine
