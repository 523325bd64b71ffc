// SPDX-License-Identifier: MIT
#include "engine/Teach.h"

#include "EngineTestSupport.h"
#include "engine/ReplyExplanation.h"
#include "engine/ShippedHeaders.h"
#include "store/BaseFiles.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using Lines = std::vector<std::string>;

// A phrase and the key taughtKey must give for it. Cyrillic is raised to upper case and Latin
// kept, and trailing "?", "!", ".", "…" and spaces are dropped, so "?!" leaves an empty key.
struct KeyCase {
    std::string phrase;
    std::string key;
};

class TaughtKeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(TaughtKeyTable, key_isTheMatchFormWithoutItsClosingMarks) {
    EXPECT_EQ(taughtKey(cp(GetParam().phrase)), cp(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Cases, TaughtKeyTable,
                         testing::Values(KeyCase{"как дела", "КАК ДЕЛА"},
                                         KeyCase{"как дела?", "КАК ДЕЛА"},
                                         KeyCase{"Как дела!", "КАК ДЕЛА"},
                                         KeyCase{"Как дела?!.. ", "КАК ДЕЛА"}, KeyCase{"ну…", "НУ"},
                                         KeyCase{"a, b", "a, b"}, // Latin stays as typed
                                         KeyCase{"?!", ""}));

// name labels the generated test, and problem is the one TeachProblem that teachProblem must
// report for the pair.
struct ProblemCase {
    const char* name;
    TeachPair pair;
    TeachProblem problem;
};

class TeachProblemTable : public testing::TestWithParam<ProblemCase> {};

TEST_P(TeachProblemTable, pairThatARecordCannotHold_isRefused) {
    EXPECT_EQ(teachProblem(GetParam().pair), GetParam().problem);
}

// A caret starting the key is allowed, but one inside it, or a semicolon, is refused. A
// 255-character key passes while a 256-character answer is too long. A tab in the answer or a line
// break in the key counts as a control character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeachProblemTable,
    testing::Values(ProblemCase{"fine", {"hi", "hello"}, TeachProblem::None},
                    ProblemCase{"caretAtTheKeysStart", {"^hi", "hello"}, TeachProblem::None},
                    ProblemCase{"onlyMarks", {"?", "hello"}, TeachProblem::NoKey},
                    ProblemCase{"empty", {"", "hello"}, TeachProblem::NoKey},
                    ProblemCase{"caret", {"h^i", "hello"}, TeachProblem::KeyHoldsSeparator},
                    ProblemCase{
                        "semicolonInKey", {"h;i", "hello"}, TeachProblem::KeyHoldsSeparator},
                    ProblemCase{"emptyAnswer", {"hi", ""}, TeachProblem::EmptyAnswer},
                    ProblemCase{"semicolon", {"hi", "a;b"}, TeachProblem::AnswerHoldsSemicolon},
                    ProblemCase{"tab", {"hi", "a\tb"}, TeachProblem::ControlCharacter},
                    ProblemCase{"lineBreak", {"h\ni", "a"}, TeachProblem::ControlCharacter},
                    ProblemCase{"longest", {std::string(255, 'x'), "a"}, TeachProblem::None},
                    ProblemCase{"tooLong", {"hi", std::string(256, 'x')}, TeachProblem::TooLong}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

class Teach : public testing::Test {
protected:
    Teach() {
        base.write("Words.Dat", cpLines({"Ключи",                     // 1
                                         "ПРИВЕТЛИВ^Приветливость.;", // 2
                                         "КАК^Как-как?;",             // 3
                                         "ДЕЛА^Дела идут.;",          // 4
                                         "КАК ДЕЛА^Хорошо.;",         // 5
                                         "ЖДУ^"}));                   // 6
    }
    // Teaches a single pair, converted with cp, in Replace mode unless another mode is given.
    TeachOutcome teachOne(const std::string& phrase, const std::string& answer,
                          TeachMode mode = TeachMode::Replace) {
        return teach(base.dir, {{cp(phrase), cp(answer)}}, mode);
    }
    Lines words() const { return base.read("Words.Dat"); }

    test::TempBase base;
};

TEST_F(Teach, newKey_goesJustBeforeTheRecordThatAnsweredThePhrase) {
    const TeachOutcome outcome = teachOne("Ну как?", "Нормально.");
    EXPECT_EQ(words(), cpLines({"Ключи", "ПРИВЕТЛИВ^Приветливость.;", "НУ КАК^Нормально.;",
                                "КАК^Как-как?;", "ДЕЛА^Дела идут.;", "КАК ДЕЛА^Хорошо.;", "ЖДУ^"}));
    EXPECT_EQ(outcome.lineNumber, 3);
    ASSERT_EQ(outcome.taught.size(), 1u);
    EXPECT_EQ(outcome.taught[0].aheadOf, cp("КАК"));
    EXPECT_EQ(outcome.taught[0].formerLine, 0);
    ASSERT_EQ(outcome.saved.files.size(), 1u);
    EXPECT_FALSE(outcome.saved.failure);
}

TEST_F(Teach, keyNothingAnswers_goesToTheEnd) {
    const TeachOutcome outcome = teachOne("здравствуй", "Привет!");
    EXPECT_EQ(words().back(), cp("ЗДРАВСТВУЙ^Привет!;"));
    EXPECT_EQ(outcome.lineNumber, 7);
    EXPECT_EQ(outcome.taught[0].aheadOf, "");
}

TEST_F(Teach, existingKey_isChangedAndMovedAheadOfTheEarlierAnswer_notDoubled) {
    const TeachOutcome outcome = teachOne("как дела?", "Лучше всех!");
    EXPECT_EQ(words(), cpLines({"Ключи", "ПРИВЕТЛИВ^Приветливость.;", "КАК ДЕЛА^Лучше всех!;",
                                "КАК^Как-как?;", "ДЕЛА^Дела идут.;", "ЖДУ^"}));
    EXPECT_EQ(outcome.taught[0].formerLine, 5);
    EXPECT_EQ(outcome.lineNumber, 3);
}

// The first Add moves the record to index 2, as in the test above, and appends the new answer
// after "Хорошо.". The second Add finds "Хорошо." already held and adds nothing.
TEST_F(Teach, add_keepsTheAnswersTheRecordHad) {
    teachOne("как дела", "Лучше всех!", TeachMode::Add);
    teachOne("как дела", "Хорошо.", TeachMode::Add); // has it already
    EXPECT_EQ(words()[2], cp("КАК ДЕЛА^Хорошо.;Лучше всех!;"));
    EXPECT_EQ(words().size(), 6u);
}

TEST_F(Teach, recordAnsweringItself_staysWhereItIs) {
    teachOne("привет", "Здравствуй!"); // at the end: nothing answers it
    const Lines before = words();
    const TeachOutcome outcome = teachOne("Привет!", "Салют!");
    Lines expected = before;
    expected.back() = cp("ПРИВЕТ^Салют!;");
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(outcome.taught[0].aheadOf, "");
    EXPECT_EQ(outcome.taught[0].formerLine, 7);
}

// The two "ДА" records merge into one holding "Да." and the new "Конечно.", placed ahead of "ДА.".
// The answerless "ДА^" is gone from the result.
TEST_F(Teach, recordsOfTheKeyTwice_becomeOne) {
    base.write("Words.Dat", cpLines({"Ключи", "ДА.^Ага.;", "НЕТ^Нет.;", "ДА^Да.;", "ДА^"}));
    teachOne("да", "Конечно.", TeachMode::Add);
    EXPECT_EQ(words(), cpLines({"Ключи", "ДА^Да.;Конечно.;", "ДА.^Ага.;", "НЕТ^Нет.;"}));
}

// Each typed variant, including one with "ну" in front, must reach the taught record as its only
// source, with its only reply.
TEST_F(Teach, phraseTypedWithOrWithoutItsMark_findsTheTaughtRecord) {
    teachOne("как дела", "Лучше всех!");
    for (const char* typed : {"как дела", "как дела?", "Как дела!", "ну как дела?"}) {
        const ReplyExplanation explanation = explainReply(base.dir, cp(typed));
        ASSERT_EQ(explanation.sources.size(), 1u) << typed;
        EXPECT_EQ(explanation.sources[0].found, cp("КАК ДЕЛА")) << typed;
        EXPECT_EQ(explanation.sources[0].replies, cpLines({"Лучше всех!"})) << typed;
    }
}

TEST_F(Teach, recordLearnedWithTheMark_isAlsoPassed) {
    // A learned key keeps its mark, and answers only the phrase typed with it.
    base.write("Words.Dat", cpLines({"Ключи", "КАК ДЕЛА?^Так себе.;", "ДЕЛА^Дела идут.;"}));
    teachOne("как дела", "Лучше всех!");
    EXPECT_EQ(words()[1], cp("КАК ДЕЛА^Лучше всех!;"));
}

TEST_F(Teach, pairs_areTaughtInTurn_inOneSave) {
    const TeachOutcome outcome = teach(base.dir,
                                       {{cp("привет"), cp("Салют!")},
                                        {cp("привет, друг"), cp("Отлично.")},
                                        {cp("привет"), cp("Здорово!")}},
                                       TeachMode::Replace);
    // There is one outcome entry per pair, yet a single file is written.
    EXPECT_EQ(outcome.taught.size(), 3u);
    EXPECT_EQ(outcome.saved.files.size(), 1u);
    // The second went before the first, which answered it; the third changed the first.
    EXPECT_EQ(words(),
              cpLines({"Ключи", "ПРИВЕТЛИВ^Приветливость.;", "КАК^Как-как?;", "ДЕЛА^Дела идут.;",
                       "КАК ДЕЛА^Хорошо.;", "ЖДУ^", "ПРИВЕТ, ДРУГ^Отлично.;", "ПРИВЕТ^Здорово!;"}));
}

// Index 1 is the second pair. The first pair is valid but must not reach the file either.
TEST_F(Teach, badPair_isRefusedBeforeAnythingIsWritten) {
    const Lines before = words();
    try {
        teach(base.dir, {{cp("да"), cp("Да.")}, {cp("нет"), cp("a;b")}}, TeachMode::Replace);
        FAIL() << "not refused";
    } catch (const TeachRefused& refused) {
        EXPECT_EQ(refused.index, 1u);
        EXPECT_EQ(refused.problem, TeachProblem::AnswerHoldsSemicolon);
    }
    EXPECT_EQ(words(), before);
}

TEST_F(Teach, emptyKnowledgeBase_getsItsShippedHeaderBeforeTheRecord) {
    base.writePlain("Words.Dat", {});
    teachOne("да", "Да.");
    const Lines taught = words();
    ASSERT_EQ(taught.size(), 2u);
    EXPECT_EQ(taught[0], shippedHeader(store::knowledgeBaseFile));
    EXPECT_EQ(taught[1], cp("ДА^Да.;"));
}

// All three calls teach into the same base. The checked fields describe the taught phrase, not
// what was written.
TEST_F(Teach, insultOrLongPhrase_isNoted) {
    EXPECT_EQ(teachOne("ты дура", "Сам такой.").taught[0].insultWord, cp("ДУРА"));
    EXPECT_TRUE(teachOne(std::string(120, 'x'), "Длинно.").taught[0].longPhrase);
    EXPECT_FALSE(teachOne("да", "Да.").taught[0].longPhrase);
}

// FileError is thrown, and the file read afterwards matches what was there before.
TEST_F(Teach, readOnlyKnowledgeBase_failsBeforeWriting) {
    base.makeReadOnly("Words.Dat");
    const Lines before = words();
    EXPECT_THROW(teachOne("да", "Да."), store::FileError);
    EXPECT_EQ(words(), before);
}

} // namespace
} // namespace quelta::engine
