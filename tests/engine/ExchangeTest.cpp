// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::longPhraseTest;
using test::toKnowledgeBase;
using Lines = std::vector<std::string>;

class Exchange : public DialogueTest {
protected:
    // Every phrase file that an exchange can write, to compare before and after.
    Lines writtenFiles() const {
        // Prefixes each line with its file name, so a line moved from one file to another shows as
        // a difference and not only as a changed count.
        Lines all;
        for (const char* name : {"Words.Dat", "W1.Dat", "W2.Dat"})
            for (const auto& line : base.read(name))
                all.push_back(std::string(name) + ": " + line);
        return all;
    }
};

TEST_F(Exchange, knownKey_isAnsweredFromItsRecord_andNoFileChanges) {
    // A record is a key, then "^", then answers that each end in ";".
    base.write("Words.Dat", cpLines({"header", "ПРИВЕТ.^Здравствуй.;Как дела?;"}));
    const Lines before = writtenFiles();

    // The first draw sends the exchange to the lookup. The key ПРИВЕТ. occurs in the upper-cased
    // phrase, and the second draw, 1, picks the record's second answer.
    const ExchangeOutcome outcome = say("Привет. Как ты?", {toKnowledgeBase, 1});

    EXPECT_TRUE(outcome.shown);
    EXPECT_FALSE(outcome.startFarewell);
    // The second draw asks for one of 2 values because the record has two answers.
    EXPECT_EQ(random.asked, (std::vector<int>{6, 2}));
    // One reseed per exchange; empty input gives none.
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(dialogue.state.LastReply, cp("Как дела?"));
    // The view keeps the phrase as typed, with its own two sentences, rather than a display form.
    const std::vector<ConversationView::Line> view{{cp("Привет. Как ты?"), 2},
                                                   {cp("Как дела?"), 3}};
    EXPECT_EQ(dialogue.RichEdit1.lines(), view);
    EXPECT_EQ(dialogue.RichEdit4.lines(),
              cpLines({"USER:     Привет. Как ты?", "CPU:     Как дела?"}));
    // An answer from a known key neither files the phrase nor learns anything.
    EXPECT_EQ(writtenFiles(), before);
}

TEST_F(Exchange, outputStage_handsTheReplyOnAsShown_andResetsTheIdleCount) {
    base.write("W2.Dat", cpLines({"header", "Ну, здравствуй."}));
    dialogue.state.IdleTicks = 42;

    say("привет", {toKnowledgeBase, 1});

    // InputUpper is upper-cased and gets no end mark, unlike the «Привет.» of the transcript.
    EXPECT_EQ(dialogue.state.InputUpper, cp("ПРИВЕТ"));
    EXPECT_EQ(dialogue.state.PrevReply, cp("Ну, здравствуй."));
    EXPECT_EQ(dialogue.state.PrevReplyUpper, cp("Ну, здравствуй.")); // upper-cased next time
    EXPECT_EQ(dialogue.state.IdleTicks, 0);

    say("как дела?", {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.state.PrevReplyUpper, cp("header"));
}

TEST_F(Exchange, phraseLearnedInOneExchange_answersALaterOne) {
    base.write("W1.Dat", cpLines({"header", "Не скажу."}));
    base.write("W2.Dat", cpLines({"header", "Здравствуй."}));

    // With no previous reply there is no list to file into and no record to answer.
    say("привет", {toKnowledgeBase, 1}); // first exchange: nothing filed, nothing learned
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header"}));

    // The phrase ends with "?", so the reply comes from W1.Dat. The previous reply «Здравствуй.»
    // has no "?", so the phrase is filed into W2.Dat and learned as a key with no answers.
    say("как тебя зовут?", {toKnowledgeBase, 1});
    EXPECT_EQ(dialogue.state.LastReply, cp("Не скажу."));
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Здравствуй.", "Как тебя зовут?"}));
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header", "КАК ТЕБЯ ЗОВУТ?^"}));

    // Draw 2 reaches the phrase that was filed into W2.Dat at index 2.
    say("ну", {toKnowledgeBase, 2}); // the CPU asks the question it just learned
    EXPECT_EQ(dialogue.state.LastReply, cp("Как тебя зовут?"));

    // The previous reply «Как тебя зовут?» holds a "?", so «Квелта.» is filed into W1.Dat. It is
    // learned as its own key and also appended as an answer to the record of that reply.
    say("Квелта", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("W1.Dat"), cpLines({"header", "Не скажу.", "Квелта."}));
    EXPECT_EQ(base.read("Words.Dat"),
              cpLines({"header", "НУ.^", "КВЕЛТА.^", "КАК ТЕБЯ ЗОВУТ?^Квелта.;"}));

    // The learned key КАК ТЕБЯ ЗОВУТ? occurs in the upper-cased phrase, and draw 0 picks its only
    // answer.
    say("а как тебя зовут?", {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.state.LastReply, cp("Квелта."));
}

TEST_F(Exchange, emptyInput_doesNothing) {
    dialogue.state.IdleTicks = 5;
    // No draws are scripted: empty input returns before the reseed and leaves the view and the
    // idle count untouched.
    const ExchangeOutcome outcome = dialogue.exchange("");
    EXPECT_FALSE(outcome.shown);
    EXPECT_EQ(random.reseeds, 0);
    EXPECT_EQ(dialogue.RichEdit1.count(), 0);
    EXPECT_EQ(dialogue.state.IdleTicks, 5);
}

// Repeats

class Repeat : public Exchange {
protected:
    // The repeat list gets a second line so that its draws reach a real reply and not only the
    // header.
    Repeat() { base.write("Povtor.Dat", cpLines({"header", "Ты повторяешься."})); }
};

TEST_F(Repeat, samePhraseTwice_isAnsweredFromTheRepeatList_evenWithAnInsult) {
    base.write("X.Dat", cpLines({"header", "Сам такой."}));
    // An insult takes a single draw, from X.Dat, with no lookup draw before it.
    say("ты гад!", {1});
    EXPECT_EQ(dialogue.state.LastReply, cp("Сам такой."));
    const Lines before = writtenFiles();

    // The two phrases differ only in the case of the first letter, yet this counts as a repeat.
    // The repeat check also comes before the insult filter.
    say("Ты гад!", {1});

    EXPECT_EQ(dialogue.state.LastReply, cp("Ты повторяешься."));
    // A repeat files and learns nothing.
    EXPECT_EQ(writtenFiles(), before);
}

TEST_F(Repeat, phrasesWithTheSameDisplayForm_areRepeats) {
    for (const char* again : {"Привет", "привет,", "привет."}) {
        // A new dialog is started each round, so the previous round's exchange cannot serve as the
        // repeat probe.
        dialogue.newDialog();
        say("привет", {toKnowledgeBase, 0});
        say(again, {0});
        // Draw 0 from the repeat list gives its header line.
        EXPECT_EQ(dialogue.state.LastReply, "header") << again;
    }
}

TEST_F(Repeat, firstExchangeAfterANewDialog_isNeverARepeat) {
    say("привет", {toKnowledgeBase, 0});
    dialogue.newDialog();
    EXPECT_EQ(dialogue.RichEdit1.count(), 0);
    EXPECT_EQ(dialogue.RichEdit4.count(), 0);
    // Only the lookup and reply draws are scripted. A repeat would have drawn once, from
    // Povtor.Dat, and left a draw unused.
    say("привет", {toKnowledgeBase, 0}); // no repeat list draw
    EXPECT_EQ(dialogue.RichEdit1.count(), 2);
}

TEST_F(Repeat, caseCounts_soADifferentlyWrittenPhraseIsNoRepeat) {
    say("hello", {toKnowledgeBase, 0});
    say("Hello", {toKnowledgeBase, 0});
    // Both replies come from the one-line W2.Dat; nothing is drawn from the repeat list.
    EXPECT_EQ(random.asked, (std::vector<int>{6, 1, 6, 1}));
}

// Insult filter

struct InsultCase {
    const char* typed;
    bool insult;
};

void PrintTo(const InsultCase& c, std::ostream* os) {
    *os << "«" << c.typed << "»";
}

class InsultFilterTable : public DialogueTest, public testing::WithParamInterface<InsultCase> {};

TEST_P(InsultFilterTable, phraseWithAnInsultWord_isAnsweredFromTheInsultList) {
    base.write("X.Dat", cpLines({"header", "Сам такой."}));
    const InsultCase& c = GetParam();
    if (c.insult)
        say(c.typed, {1});
    else
        say(c.typed, {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.state.LastReply, c.insult ? cp("Сам такой.") : "header") << c.typed;
}

// The end of the phrase decides several cases: «ты гад!» and «ты гад » are insults, while «ты гад»
// and «ты гад?» are not. «Бля.» is an insult but «бля» is not, and only the ё spelling of «уёбище»
// counts.
INSTANTIATE_TEST_SUITE_P(EdgeCases, InsultFilterTable,
                         testing::Values(InsultCase{"ты гад", false}, InsultCase{"ты гад!", true},
                                         InsultCase{"ты гад?", false}, InsultCase{"ты гад ", true},
                                         InsultCase{"бля", false}, InsultCase{"Бля.", true},
                                         InsultCase{"подлодка", true}, InsultCase{"уебище", false},
                                         InsultCase{"уёбище", true},
                                         InsultCase{"ну ты и жертва аборта", true},
                                         InsultCase{"хер?", true}, InsultCase{"ДДУРА", false}));

TEST_F(Exchange, insult_beatsAKnownKey_andLeavesEveryFileUnchanged) {
    base.write("X.Dat", cpLines({"header", "Сам такой."}));
    base.write("Words.Dat", cpLines({"header", "ТЫ^Я.;"}));
    // The previous reply holds a "?", so a phrase that was not an insult would be filed into
    // W1.Dat. The unchanged files show that an insult skips filing and learning.
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Кто ты?");
    const Lines before = writtenFiles();

    say("ты урод", {1});

    EXPECT_EQ(dialogue.state.LastReply, cp("Сам такой."));
    EXPECT_EQ(writtenFiles(), before);
}

// With no lines at all in X.Dat, no draw is made, and the reply, the view line and the
// transcript's CPU text are all empty.
TEST_F(Exchange, emptyInsultList_givesAnEmptyReply) {
    base.write("X.Dat", {});
    say("мразь", {});
    EXPECT_EQ(dialogue.state.LastReply, "");
    EXPECT_EQ(dialogue.RichEdit1.line(1), "");
    EXPECT_EQ(dialogue.RichEdit4.line(1), "CPU:     ");
}

// Reply choice and long phrases

struct LongPhraseCase {
    // The display form adds one end mark, so 109 letters give a display form of 110.
    int typedLength; // letters "а", no end mark: the display form is one longer
    int d;
    bool longAnswer;
};

void PrintTo(const LongPhraseCase& c, std::ostream* os) {
    *os << c.typedLength << " letters typed, d = " << c.d;
}

class LongPhraseTable : public DialogueTest, public testing::WithParamInterface<LongPhraseCase> {};

TEST_P(LongPhraseTable, displayFormOf110OrMore_getsALongPhraseAnswerForFourDrawsInSix) {
    base.write("BigString.Dat", cpLines({"header", "Много букв."}));
    base.write("W2.Dat", cpLines({"header"}));
    const LongPhraseCase& c = GetParam();
    // The first draw scripted is one less than d. Only d of 1, 3, 4 and 5 send a display form of
    // at least 110 to the long list, which gives four draws in six.
    random.script({c.d - 1});
    // When the long list is used, draw 1 takes «Много букв.». Otherwise draw 0 takes W2.Dat's
    // header line after the lookup misses.
    if (c.longAnswer)
        random.script({1});
    else
        random.script({0});
    // Builds the phrase directly from typedLength copies of one byte, with no end mark.
    dialogue.exchange(std::string(static_cast<std::size_t>(c.typedLength), '\xE0'));
    EXPECT_TRUE(random.allDrawn());
    EXPECT_EQ(dialogue.state.LastReply, c.longAnswer ? cp("Много букв.") : "header");
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, LongPhraseTable,
                         testing::Values(LongPhraseCase{108, 1, false}, // 109 in display form
                                         LongPhraseCase{109, 1, true},  // 110 in display form
                                         LongPhraseCase{109, 2, false},
                                         LongPhraseCase{109, 3, true}, LongPhraseCase{109, 4, true},
                                         LongPhraseCase{109, 5, true},
                                         LongPhraseCase{109, 6, false},
                                         LongPhraseCase{255, 4, true}));

TEST_F(Exchange, longPhraseNotSentToTheLongList_goesToTheKnowledgeBase) {
    base.write("Words.Dat", cpLines({"header", "А^Да.;"}));
    // Draw 5 is one of the two values that skip the long list. The lookup then finds key А in the
    // phrase, and draw 0 gives its only answer.
    say(std::string(120, 'a') + "А", {5, 0});
    EXPECT_EQ(dialogue.state.LastReply, cp("Да."));
}

// Knowledge base lookup

struct LookupCase {
    const char* name;
    Lines records; // UTF-8, after the header line
    const char* typed;
    std::vector<int> draws;
    const char* reply; // nullptr: a miss, answered from W2.Dat's header line
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class LookupTable : public DialogueTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTable, firstRecordWhoseKeyOccurs_answers) {
    const LookupCase& c = GetParam();
    // The header goes first, so the case's records start at index 1.
    Lines words{"header"};
    for (const auto& record : c.records)
        words.push_back(cp(record));
    base.write("Words.Dat", words);
    // Every lookup case first draws toKnowledgeBase; the case's own draws come after it.
    random.script({toKnowledgeBase});
    random.script(c.draws);
    dialogue.exchange(cp(c.typed));
    EXPECT_TRUE(random.allDrawn());
    EXPECT_EQ(dialogue.state.LastReply, c.reply ? cp(c.reply) : "header");
}

// In the first case the key ПРИВЕТ. misses because InputUpper is ПРИВЕТ without an end mark. In
// the second, ДЕЛА is on the upper line and wins over the longer КАК ДЕЛА. For the record with no
// semicolon, no draw is made after the lookup.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, LookupTable,
    testing::Values(
        LookupCase{"keyWithEndMark_missesTheUncompletedMatchForm",
                   {"ПРИВЕТ.^Здравствуй.;Как дела?;"},
                   "привет",
                   {0},
                   nullptr},
        LookupCase{"upperRecord_winsWhateverTheKeyLengths",
                   {"ДЕЛА^Первый.;", "КАК ДЕЛА^Второй.;"},
                   "как дела",
                   {0},
                   "Первый."},
        LookupCase{"recordWithoutAnswers_isSkipped",
                   {"КАК ДЕЛА?^", "ДЕЛА?^Хорошо.;"},
                   "как дела?",
                   {0},
                   "Хорошо."},
        LookupCase{
            "oneCharacterKey_isFoundWhereverThatCharacterIs", {"?^Да.;"}, "правда?", {0}, "Да."},
        LookupCase{"keyOfTheHeaderLine_neverAnswers", {}, "header", {0}, nullptr},
        LookupCase{"lineWithoutKey_isPassedOver",
                   {"", "Х", "просто текст", "ТЕКСТ^Есть.;"},
                   "ТЕКСТ",
                   {0},
                   "Есть."},
        LookupCase{"answerThatNoSemicolonCloses_endsAtTheEndOfTheLine",
                   {"ХВОСТ^без точки с запятой"},
                   "хвост",
                   {},
                   "без точки с запятой"},
        LookupCase{"semicolonOfTheKey_countsAsASeparator", {"А;Б.^Да.;"}, "а;б.", {1}, "Б.^Да."},
        LookupCase{"brokenPartialMatch_missesTheKey", {"ДУРАК^Сам.;"}, "ддурак", {0}, nullptr}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST_F(Exchange, knowledgeBaseWithoutLines_isAMiss) {
    base.write("Words.Dat", {});
    base.write("W2.Dat", cpLines({"header", "Ясно."}));
    say("привет", {toKnowledgeBase, 1});
    EXPECT_EQ(dialogue.state.LastReply, cp("Ясно."));
}

// Fallback replies and phrase lists

TEST_F(Exchange, replyList_isChosenByThePhrasesLastCharacter) {
    base.write("W1.Dat", cpLines({"header", "Из первого."}));
    base.write("W2.Dat", cpLines({"header", "Из второго."}));
    const std::pair<const char*, const char*> cases[] = {{"Как дела?", "Из первого."},
                                                         {"Как дела.", "Из второго."},
                                                         {"Ура!", "Из второго."},
                                                         {"Что? Правда.", "Из второго."}};
    // Only the last character counts: «Что? Правда.» holds a "?" but ends with ".", so its reply
    // comes from W2.Dat.
    for (const auto& [typed, reply] : cases) {
        say(typed, {toKnowledgeBase, 1});
        EXPECT_EQ(dialogue.state.LastReply, cp(reply)) << typed;
    }
}

TEST_F(Exchange, filingList_isChosenByAQuestionMarkAnywhereInThePreviousReply) {
    base.write("W2.Dat", cpLines({"header", "Что? Не понял."}));
    // This reply, «Что? Не понял.», holds a "?" only in the middle. It still sends the next phrase
    // to W1.Dat, and W2.Dat stays as it was.
    say("привет", {toKnowledgeBase, 1});
    say("ну ладно", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("W1.Dat"), cpLines({"header", "Ну ладно."}));
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Что? Не понял."}));
}

TEST_F(Exchange, questionAfterAPlainReply_isFiledAgainEachTimeItIsNotInItsReplyList) {
    base.write("W1.Dat", cpLines({"header"}));
    base.write("W2.Dat", cpLines({"header"}));
    // A previous reply without "?" sends every phrase here to W2.Dat, and draw 0 keeps each reply
    // at a header line, which has no "?" either.
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = "header";
    say("Как дела?", {toKnowledgeBase, 0});
    say("Ладно.", {toKnowledgeBase, 0});
    say("Как дела?", {toKnowledgeBase, 0});
    // «Как дела?» ends with "?", so it is checked against W1.Dat, where it never appears. It is
    // therefore filed a second time, although W2.Dat already holds it.
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Как дела?", "Ладно.", "Как дела?"}));
}

TEST_F(Exchange, phraseAlreadyInItsReplyList_isNotFiled_butLearnedEvenOnTheFirstExchange) {
    base.write("W2.Dat", cpLines({"header", "Привет."}));
    // «Привет.» is already in W2.Dat, its reply list. It is not filed, but it is learned, even
    // though there was no previous reply.
    say("привет", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Привет."}));
    EXPECT_EQ(base.read("W1.Dat"), cpLines({"header"}));
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header", "ПРИВЕТ.^"}));
}

TEST_F(Exchange, phraseEqualOnlyToTheHeaderLine_isFiled) {
    base.write("W2.Dat", cpLines({"Привет.", "Пока."}));
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Ну.");
    say("привет", {toKnowledgeBase, 1});
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"Привет.", "Пока.", "Привет."}));
}

TEST_F(Exchange, firstExchangeWithAnUnknownPhrase_filesAndLearnsNothing) {
    base.write("W2.Dat", cpLines({"header", "Ясно."}));
    say("привет", {toKnowledgeBase, 1});
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Ясно."}));
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header"}));

    say("пока что нет", {toKnowledgeBase, 1}); // filed by the reply just shown
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Ясно.", "Пока что нет."}));
}

TEST_F(Exchange, emptyReplyList_givesAnEmptyReply_andLeavesNothingToFileBy) {
    base.write("W2.Dat", {});
    // Only the lookup draw is made, because W2.Dat has no line to draw from.
    say("привет", {toKnowledgeBase});
    EXPECT_EQ(dialogue.state.LastReply, "");
    EXPECT_EQ(dialogue.RichEdit4.lines(), cpLines({"USER:     Привет.", "CPU:     "}));
    say("ещё раз", {toKnowledgeBase});
    // The empty previous reply gives nothing to file by, so neither W2.Dat nor Words.Dat changes.
    EXPECT_EQ(base.read("W2.Dat"), Lines{}); // the previous reply was empty
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header"}));
}

// Farewells

struct FarewellCase {
    const char* typed;
    bool farewell;
};

void PrintTo(const FarewellCase& c, std::ostream* os) {
    *os << "«" << c.typed << "»";
}

class FarewellTable : public DialogueTest, public testing::WithParamInterface<FarewellCase> {};

TEST_P(FarewellTable, farewell_isShownFirstThenStartsTheClosingAnimation) {
    const FarewellCase& c = GetParam();
    // The farewell check runs after the reply: the exchange is shown and the transcript holds both
    // lines whatever startFarewell is.
    const ExchangeOutcome outcome = say(c.typed, {toKnowledgeBase, 0});
    EXPECT_TRUE(outcome.shown);
    EXPECT_EQ(outcome.startFarewell, c.farewell) << c.typed;
    EXPECT_EQ(dialogue.RichEdit4.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FarewellTable,
    testing::Values(FarewellCase{"пока", true}, FarewellCase{"пока ", false},
                    FarewellCase{"Пока?", false}, FarewellCase{"bye", false},
                    FarewellCase{"всё пока", true}, FarewellCase{"все пока", false},
                    FarewellCase{"ПОКА!", true}, FarewellCase{"ладно, пока.", true},
                    FarewellCase{"пока-пока", true}, FarewellCase{"прощай!", true},
                    FarewellCase{"алоха.", true}, FarewellCase{"ну пока?", false},
                    FarewellCase{"досвидание", true}, FarewellCase{"ну, пока", false}));

TEST_F(Exchange, farewell_isLearnedLikeAnyOtherPhrase) {
    // A previous reply without "?" makes the farewell be filed into W2.Dat and learned, as any
    // other phrase would be.
    dialogue.state.PrevReply = dialogue.state.PrevReplyUpper = cp("Ну.");
    const ExchangeOutcome outcome = say("пока", {toKnowledgeBase, 0});
    EXPECT_TRUE(outcome.startFarewell);
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Пока."}));
    EXPECT_EQ(base.read("Words.Dat"), cpLines({"header", "ПОКА.^"}));
}

TEST(BuiltInLists, insultAndFarewellLists_haveAnEmptyHeaderLineAndTheirFixedLengths) {
    test::ScriptedRandom random;
    // The lists are checked right after construction, with no file written to the base.
    const Dialogue dialogue("", random);
    EXPECT_EQ(dialogue.Memo1.count(), 63);
    EXPECT_EQ(dialogue.Memo1.line(0), "");
    EXPECT_EQ(dialogue.Memo1.line(62), cp("Я СОТРУ"));
    EXPECT_EQ(dialogue.Memo2.count(), 40);
    EXPECT_EQ(dialogue.Memo2.line(0), "");
    EXPECT_EQ(dialogue.Memo2.line(13), cp("ПРОЩАЙ"));
    EXPECT_EQ(dialogue.Memo2.line(14), cp("АЛОХА."));
    EXPECT_EQ(dialogue.Memo2.line(39), cp("ПРОЩАЙ!"));
}

} // namespace
} // namespace quelta::engine
