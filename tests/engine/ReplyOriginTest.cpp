// SPDX-License-Identifier: MIT
// Each reply records, as it is drawn, the stage and the line of the file it came from, and the
// view keeps it with the reply's line.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::longPhraseTest;
using test::toKnowledgeBase;

// Each file is written with a known line count, so the expected origins can name lines counted
// from 1. For example, the ПРИВЕТ record is Words.Dat's third line, and «Привет!» is its second
// answer.
class ReplyOriginTest : public DialogueTest {
protected:
    ReplyOriginTest() {
        base.write("Words.Dat", cpLines({"header", "ЖДУ^", "ПРИВЕТ^Здравствуй!;Привет!;"}));
        base.write("Povtor.Dat", cpLines({"Опять?", "Ты повторяешься.", "Это уже было."}));
        base.write("X.Dat", cpLines({"Не груби.", "Фу."}));
        base.write("BigString.Dat", cpLines({"Длинно.", "Ого."}));
        base.write("W1.Dat", cpLines({"Почему?", "Зачем?"}));
        base.write("W2.Dat", cpLines({"Понятно.", "Ясно.", "Ну-ну."}));
        base.write("Pause.Dat", cpLines({"Ты здесь?", "Скучно."}));
    }

    // The origin recorded with the last line of the view.
    ReplyOrigin lastOrigin() const {
        // The reply is the view's last line and the user's phrase the line before it. When no
        // origin was recorded, an empty ReplyOrigin is returned, so the comparison fails without
        // dereferencing null.
        const int last = dialogue.RichEdit1.count() - 1;
        const ReplyOrigin* origin = dialogue.RichEdit1.originOf(last);
        EXPECT_NE(origin, nullptr);
        EXPECT_EQ(dialogue.RichEdit1.speakerOf(last - 1), Speaker::User);
        return origin ? *origin : ReplyOrigin{};
    }
};

TEST_F(ReplyOriginTest, record_namesItsLineKeyAndAnswer) {
    say("привет всем", {toKnowledgeBase, 1});
    EXPECT_EQ(dialogue.state.LastReply, cp("Привет!"));
    EXPECT_EQ(lastOrigin(),
              (ReplyOrigin{ReplyStage::KnowledgeBase, "Words.Dat", 3, cp("ПРИВЕТ"), 2}));
}

// «Привет» differs from the first phrase only in case, yet the reply comes from Povtor.Dat. The
// draw of 2 is its third line.
TEST_F(ReplyOriginTest, repeat_namesTheLineOfPovtorDat) {
    say("привет", {toKnowledgeBase, 0});
    say("Привет", {2});
    EXPECT_EQ(dialogue.state.LastReply, cp("Это уже было."));
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::Repeat, "Povtor.Dat", 3, {}, 0}));
}

// Only one draw is scripted: the insult stage answers without the toKnowledgeBase draw. It keeps
// the matched word as the origin's key, and the draw of 1 is X.Dat's second line.
TEST_F(ReplyOriginTest, insult_namesTheWordAndTheLineOfXDat) {
    say("ну ты и дура", {1});
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::InsultFilter, "X.Dat", 2, cp("ДУРА"), 0}));
}

// The 110 appended exclamation marks are what send this phrase to the LongPhrase stage.
TEST_F(ReplyOriginTest, longPhrase_namesTheLineOfBigStringDat) {
    say("привет" + std::string(110, '!'), {longPhraseTest, 1});
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::LongPhrase, "BigString.Dat", 2, {}, 0}));
}

// With no record answering, the question is answered from W1.Dat and the plain phrase from W2.Dat.
// Each origin names the drawn line counted from 1.
TEST_F(ReplyOriginTest, fallback_namesItsListAndLine) {
    say("что нового?", {toKnowledgeBase, 1});
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::Fallback, "W1.Dat", 2, {}, 0}));
    say("хм", {toKnowledgeBase, 0});
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::Fallback, "W2.Dat", 1, {}, 0}));
}

// Starting at 89 ticks, the scripted 89 sets a silence threshold that this single tick reaches.
// The draw of 1 then takes Pause.Dat's second line.
TEST_F(ReplyOriginTest, idleRemark_namesTheLineOfPauseDat) {
    dialogue.state.IdleTicks = 89;
    random.script({89, 1});
    ASSERT_TRUE(dialogue.idleTick());
    const ReplyOrigin* origin = dialogue.RichEdit1.originOf(0);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(*origin, (ReplyOrigin{ReplyStage::IdleRemark, "Pause.Dat", 2, {}, 0}));
    // The remark is the view's first line, so there is no user phrase for phraseLineFor to point
    // to.
    EXPECT_EQ(dialogue.RichEdit1.phraseLineFor(0), std::nullopt);
}

TEST_F(ReplyOriginTest, emptyList_givesLineZero) {
    base.write("W2.Dat", {});
    say("хм", {toKnowledgeBase}); // nothing to draw from
    EXPECT_EQ(dialogue.state.LastReply, "");
    EXPECT_EQ(lastOrigin(), (ReplyOrigin{ReplyStage::Fallback, "W2.Dat", 0, {}, 0}));
}

TEST_F(ReplyOriginTest, eachLineKeepsItsOwnOrigin_andANewDialogForgetsThem) {
    say("привет", {toKnowledgeBase, 0});
    say("хм", {toKnowledgeBase, 2});
    ASSERT_NE(dialogue.RichEdit1.originOf(1), nullptr);
    EXPECT_EQ(dialogue.RichEdit1.originOf(1)->stage, ReplyStage::KnowledgeBase);
    EXPECT_EQ(dialogue.RichEdit1.originOf(3)->stage, ReplyStage::Fallback);
    EXPECT_EQ(dialogue.RichEdit1.originOf(0), nullptr); // the user's own line
    dialogue.newDialog();
    say("хм", {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.RichEdit1.count(), 2);
    EXPECT_EQ(dialogue.RichEdit1.originOf(1)->lineNumber, 1);
}

} // namespace
} // namespace quelta::engine
