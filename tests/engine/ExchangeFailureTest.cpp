// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"
#include "engine/TextForms.h"
#include "store/FileError.h"

#include <gtest/gtest.h>

namespace quelta::engine {

using quelta::store::FileError;
namespace {

using test::cannotCreate;
using test::cannotOpen;
using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::longPhraseTest;
using test::TempBase;
using test::toKnowledgeBase;

// One exchange that fails at one point, after a first exchange that left «Привет.» and the
// reply «как дела?» in the view. The previous reply holds a "?", so a phrase is filed into
// W1.Dat, and it is a key of the knowledge base, so an answer would be added there.
struct FailureCase {
    const char* name;
    // Applied after the test has taken its snapshots of the view, the transcript and W2.Dat, so
    // that damage is the only change from the ready state. It must leave W2.Dat readable, or the
    // snapshot at the top of the test could not be taken.
    void (*breakBase)(const TempBase&);
    std::string typed; // UTF-8
    // Values handed out by the scripted random source in order. The test also requires that every
    // one was drawn, so the list says exactly how far the exchange got before the file failed.
    std::vector<int> draws;
    std::string message;
    // Compared only while W1.Dat still exists, so it is left empty in the cases that remove that
    // file; wordsAfter follows the same rule for Words.Dat.
    std::vector<std::string> w1After; // what stays saved, UTF-8
    std::vector<std::string> wordsAfter;
};

// gtest prints a parameter in its failure messages through this overload, so a failing case is
// shown by its name alone.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ExchangeFailure : public DialogueTest, public testing::WithParamInterface<FailureCase> {
protected:
    // Builds the state left by one finished exchange: the user line and the CPU reply sit in both
    // the view and the transcript, and all three reply fields hold the reply in its shown,
    // lower-case form.
    ExchangeFailure() {
        base.write("W1.Dat", {"header"});
        base.write("W2.Dat", cpLines({"header", "Ясно."}));
        base.write("Povtor.Dat", cpLines({"header", "Опять?"}));
        base.write("X.Dat", cpLines({"header", "Сам такой."}));
        base.write("BigString.Dat", cpLines({"header", "Длинно."}));
        // The previous reply's record has a key and no answers, so learning from the next phrase
        // would add an answer to this line, and the lookup skips it.
        base.write("Words.Dat", cpLines({"header", "КАК ДЕЛА?^"}));

        dialogue.RichEdit1.setColor(blackIndex);
        dialogue.RichEdit1.append(cp("Привет."));
        dialogue.RichEdit1.setColor(whiteIndex);
        dialogue.RichEdit1.append(cp("как дела?"));
        dialogue.RichEdit4.setLines(cpLines({"USER:     Привет.", "CPU:     как дела?"}));
        dialogue.state.LastReply = dialogue.state.PrevReply = dialogue.state.PrevReplyUpper =
            cp("как дела?");
        // A non-zero count, so a failed exchange that reset it to 0 the way a shown reply does
        // would be caught at the check below.
        dialogue.state.IdleTicks = 17;
    }
};

TEST_P(ExchangeFailure, failingFile_endsTheExchangeUnshown_keepingWhatWasSavedBefore) {
    const FailureCase& c = GetParam();
    const auto viewBefore = dialogue.RichEdit1.lines();
    const auto transcriptBefore = dialogue.RichEdit4;
    const auto w2Before = base.read("W2.Dat");
    // Breaks the base only after the snapshots, because a removed file could no longer be read for
    // them.
    c.breakBase(base);

    random.script(c.draws);
    try {
        dialogue.exchange(cp(c.typed));
        ADD_FAILURE() << "the exchange did not fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
    // Pins the failure to its stage: a case that failed earlier would leave draws unused, and one
    // that failed later would have needed more.
    EXPECT_TRUE(random.allDrawn());

    // Nothing of the exchange is shown, and what the next exchange relies on is unchanged.
    EXPECT_EQ(dialogue.RichEdit1.lines(), viewBefore);
    EXPECT_EQ(dialogue.RichEdit4, transcriptBefore);
    EXPECT_EQ(dialogue.state.IdleTicks, 17);
    EXPECT_EQ(dialogue.state.PrevReply, cp("как дела?"));
    // The fixture stored the lower-case reply, so this shows that the exchange upper-cases
    // PrevReplyUpper before the point of failure and that the result stays.
    EXPECT_EQ(dialogue.state.PrevReplyUpper, cp("КАК ДЕЛА?"));
    // InputUpper is set from the typed phrase even though the exchange then fails.
    EXPECT_EQ(dialogue.state.InputUpper, matchForm(cp(c.typed)));

    // Exactly what was saved before the failure stays saved.
    for (const auto& [name, expected] :
         {std::pair{"W1.Dat", cpLines(c.w1After)}, std::pair{"Words.Dat", cpLines(c.wordsAfter)}})
        if (std::filesystem::exists(base.file(name))) {
            EXPECT_EQ(base.read(name), expected) << name;
        }
    // No case files into W2.Dat, because the previous reply holds a "?", so that file must be
    // exactly as it was.
    if (std::filesystem::exists(base.file("W2.Dat"))) {
        EXPECT_EQ(base.read("W2.Dat"), w2Before);
    }
}

// The draws trace each stage: «привет» has the same display form as «Привет.» in the view, so the
// repeat list is opened before any draw. An insult fails before any draw too. A long phrase fails
// after longPhraseTest, and a lookup fails after toKnowledgeBase. A reply list fails after the
// lookup's draw. Filing and the knowledge base write fail after a second draw has picked the
// reply.
INSTANTIATE_TEST_SUITE_P(
    PointsOfFailure, ExchangeFailure,
    testing::Values(FailureCase{"repeatList_missing",
                                [](const TempBase& b) { b.remove("Povtor.Dat"); },
                                "привет",
                                {},
                                cannotOpen("Povtor.Dat"),
                                {"header"},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"insultList_missing",
                                [](const TempBase& b) { b.remove("X.Dat"); },
                                "ты гад!",
                                {},
                                cannotOpen("X.Dat"),
                                {"header"},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"longPhraseList_missing",
                                [](const TempBase& b) { b.remove("BigString.Dat"); },
                                std::string(120, 'a'),
                                {longPhraseTest},
                                cannotOpen("BigString.Dat"),
                                {"header"},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"knowledgeBase_missingAtTheLookup",
                                [](const TempBase& b) { b.remove("Words.Dat"); },
                                "ну",
                                {toKnowledgeBase},
                                cannotOpen("Words.Dat"),
                                {"header"},
                                {}},
                    FailureCase{"replyList_missing",
                                [](const TempBase& b) { b.remove("W1.Dat"); },
                                "почему?",
                                {toKnowledgeBase},
                                cannotOpen("W1.Dat"),
                                {},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"filingList_missing",
                                [](const TempBase& b) { b.remove("W1.Dat"); },
                                "ну",
                                {toKnowledgeBase, 1},
                                cannotOpen("W1.Dat"),
                                {},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"filingList_readOnly",
                                [](const TempBase& b) { b.makeReadOnly("W1.Dat"); },
                                "ну",
                                {toKnowledgeBase, 1},
                                cannotCreate("W1.Dat"),
                                {"header"},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"knowledgeBase_readOnlyAtTheNewRecord",
                                [](const TempBase& b) { b.makeReadOnly("Words.Dat"); },
                                "ну",
                                {toKnowledgeBase, 1},
                                cannotCreate("Words.Dat"),
                                {"header", "Ну."},
                                {"header", "КАК ДЕЛА?^"}},
                    FailureCase{"knowledgeBase_readOnlyAtTheAnswer",
                                [](const TempBase& b) { b.makeReadOnly("Words.Dat"); },
                                "а^б",
                                {toKnowledgeBase, 1},
                                cannotCreate("Words.Dat"),
                                {"header", "А^б."},
                                {"header", "КАК ДЕЛА?^"}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// After a failure the same phrase goes through once the file is back: it is not taken as a repeat,
// and the transcript holds only the second exchange.
TEST_F(DialogueTest, failedExchange_canBeSaidAgainOnceTheFileIsBack) {
    base.remove("W2.Dat");
    random.script({toKnowledgeBase});
    // «привет» has no "?", so after the lookup misses, the reply comes from W2.Dat, which is gone.
    EXPECT_THROW(dialogue.exchange(cp("привет")), FileError);

    base.write("W2.Dat", cpLines({"header", "Здравствуй."}));
    // Draw 1 picks the line after the header of the rewritten W2.Dat.
    EXPECT_TRUE(say("привет", {toKnowledgeBase, 1}).shown);
    EXPECT_EQ(dialogue.RichEdit4.lines(), cpLines({"USER:     Привет.", "CPU:     Здравствуй."}));
}

} // namespace
} // namespace quelta::engine
