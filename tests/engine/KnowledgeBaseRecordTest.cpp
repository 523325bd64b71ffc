// SPDX-License-Identifier: MIT
#include "engine/KnowledgeBaseRecord.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;

// The caret search starts at the second byte, so a leading caret belongs to the key: in «^А^x;»
// the key is «^А», 2 bytes. A ";" before the caret, as in «А;Б.^», stays in the key. After cp each
// letter is one byte, as 7 for «ПРИВЕТ.» shows.
TEST(KnowledgeBaseRecord, key_endsAtTheFirstCaretAfterTheFirstCharacter) {
    EXPECT_EQ(recordKeyLength(cp("ПРИВЕТ.^Здравствуй.;")), 7u);
    EXPECT_EQ(recordKeyLength(cp("^А^x;")), 2u); // the key «^А»
    EXPECT_EQ(recordKeyLength(cp("А;Б.^Да.;")), 4u);
}

// A caret that opens the line does not end a key, so neither «^» nor «^x» has one, and neither has
// a line without any caret; the result is then an empty optional.
TEST(KnowledgeBaseRecord, lineWithoutCaretAfterItsFirstCharacter_hasNoKey) {
    for (const char* line : {"", "^", "x", "^x", "plain text", "x;y;"})
        EXPECT_FALSE(recordKeyLength(line)) << "«" << line << "»";
}

// Only a caret in the last byte means no answers; «^;» already holds one empty answer.
TEST(KnowledgeBaseRecord, caretAsLastCharacter_meansNoAnswers) {
    const std::string waiting = cp("КАК ДЕЛА?^");
    EXPECT_TRUE(recordHasNoAnswers(waiting, *recordKeyLength(waiting)));
    const std::string answered = cp("КАК ДЕЛА?^;");
    EXPECT_FALSE(recordHasNoAnswers(answered, *recordKeyLength(answered)));
}

// semicolons is the count over the whole line, key included; r is the answer number, counted from
// 1.
struct AnswerCase {
    const char* record;
    int semicolons;
    int r;
    const char* answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << "«" << c.record << "», r = " << c.r;
}

class AnswerChoiceTable : public testing::TestWithParam<AnswerCase> {};

// Answer 1 starts after the key's caret, and answer r after the line's (r−1)-th ";", key included.
// Its first byte is taken whatever it is, then bytes up to the next ";" or the line end. In
// «КЛЮЧ^а;;б;» answer 2 starts after the first ";", takes the second ";" as its first byte and
// stops at the third: «;б».
TEST_P(AnswerChoiceTable, answerNumber_readsFromItsSeparatorToTheNextSemicolon) {
    const AnswerCase& c = GetParam();
    const std::string record = cp(c.record);
    EXPECT_EQ(recordSemicolonCount(record), c.semicolons);
    EXPECT_EQ(recordAnswer(record, *recordKeyLength(record), c.r), cp(c.answer))
        << "record «" << c.record << "», r = " << c.r;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AnswerChoiceTable,
    testing::Values(AnswerCase{"ПРИВЕТ.^Здравствуй.;Как дела?;", 2, 1, "Здравствуй."},
                    AnswerCase{"ПРИВЕТ.^Здравствуй.;Как дела?;", 2, 2, "Как дела?"},
                    // the key's own ";" is a separator too
                    AnswerCase{"А;Б.^Да.;", 2, 1, "Да."}, AnswerCase{"А;Б.^Да.;", 2, 2, "Б.^Да."},
                    // the character after the separator is taken even when it is a ";"
                    AnswerCase{"КЛЮЧ^а;;б;", 3, 1, "а"}, AnswerCase{"КЛЮЧ^а;;б;", 3, 2, ";б"},
                    AnswerCase{"КЛЮЧ^а;;б;", 3, 3, "б"}, AnswerCase{"^А^x;", 1, 1, "x"},
                    // an answer that no ";" closes ends at the end of the line
                    AnswerCase{"КЛЮЧ^хвост", 0, 1, "хвост"}, AnswerCase{"КЛЮЧ^а;хвост", 1, 1, "а"},
                    AnswerCase{"КЛЮЧ^а;;", 2, 2, ";"}));

// What the lookup may draw is exactly what recordAnswer gives for each number it can draw.
TEST(KnowledgeBaseRecord, replies_areEveryAnswerTheLookupCanDraw) {
    // Three semicolons give answers 1 to 3; «КЛЮЧ^хвост» has none and still gives its one unclosed
    // answer.
    const std::string record = cp("А;Б.^Да.;Нет.;");
    EXPECT_EQ(recordReplies(record, *recordKeyLength(record)), cpLines({"Да.", "Б.^Да.", "Нет."}));
    const std::string open = cp("КЛЮЧ^хвост");
    EXPECT_EQ(recordReplies(open, *recordKeyLength(open)), cpLines({"хвост"}));
}

// Unlike recordAnswer, only the text after the key is split: each ";" closes a piece, «;;» yields
// an empty piece, and what follows the last ";" is the open rest.
TEST(KnowledgeBaseRecord, answerTexts_areTheClosedPiecesAfterTheKey_andTheOpenRest) {
    const std::string record = cp("А;Б.^Да.;;Нет.;хвост");
    const RecordAnswerTexts texts = recordAnswerTexts(record, *recordKeyLength(record));
    EXPECT_EQ(std::vector<std::string>(texts.closed.begin(), texts.closed.end()),
              cpLines({"Да.", "", "Нет."}));
    EXPECT_EQ(texts.open, cp("хвост"));
    const std::string waiting = cp("ЖДУ^");
    const RecordAnswerTexts none = recordAnswerTexts(waiting, *recordKeyLength(waiting));
    EXPECT_TRUE(none.closed.empty());
    EXPECT_TRUE(none.open.empty());
}

} // namespace
} // namespace quelta::engine
