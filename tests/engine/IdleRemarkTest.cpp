// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"
#include "store/FileError.h"

#include <gtest/gtest.h>

namespace quelta::engine {

using quelta::store::FileError;
namespace {

using test::cannotOpen;
using test::cp;
using test::cpLines;
using test::DialogueTest;
using test::toKnowledgeBase;

// Threshold draws are below 90, plus 1: 59 gives the shortest silence (60), 89 the longest.
constexpr int shortest = 59;
// A draw of 89 plus 1 gives 90 ticks, the longest silence.
constexpr int longest = 89;

class IdleRemark : public DialogueTest {
protected:
    IdleRemark() { base.write("Pause.Dat", cpLines({"Ну что молчишь?", "Скучно."})); }

    // `ticks` ticks that each draw `threshold`; returns how many gave a remark.
    int tick(int ticks, int threshold) {
        int remarks = 0;
        for (int i = 0; i < ticks; ++i) {
            // Scripts only the threshold draw. A tick that did remark would also need a line draw
            // and would leave the script short.
            random.script({threshold});
            if (dialogue.idleTick())
                ++remarks;
        }
        return remarks;
    }
    bool tickWithRemark(int threshold, int line) {
        // The threshold, then the index of the line of Pause.Dat to show.
        random.script({threshold, line});
        const bool remark = dialogue.idleTick();
        EXPECT_TRUE(random.allDrawn());
        return remark;
    }
    // A remark of line `line` of Pause.Dat at the end of the longest silence.
    void remarkNow(int line) {
        // The count is one below the longest threshold, so the next tick is the 90th and must
        // remark.
        dialogue.state.IdleTicks = 89;
        EXPECT_TRUE(tickWithRemark(longest, line));
    }
};

TEST_F(IdleRemark, thresholdBelowSixty_isDrawnAgainAfterAFreshReseed) {
    dialogue.state.IdleTicks = 58;
    // Draws 10 and 58 give thresholds 11 and 59, both below 60, so each is redrawn after a reseed.
    // Draw 59 then gives 60, and the count of 59 is still short of it.
    random.script({10, 58, shortest});
    EXPECT_FALSE(dialogue.idleTick());
    EXPECT_EQ(random.reseeds, 3);
    EXPECT_EQ(random.asked, (std::vector<int>{90, 90, 90}));
    EXPECT_EQ(dialogue.state.IdleTicks, 59);
}

TEST_F(IdleRemark, silenceOf59Ticks_neverGivesARemark_the60thMay) {
    // 59 ticks against a threshold of 60 bring the count to 59 with no remark. The 60th tick
    // reaches it, and the count restarts at 0.
    EXPECT_EQ(tick(59, shortest), 0);
    EXPECT_TRUE(tickWithRemark(shortest, 1));
    EXPECT_EQ(dialogue.state.IdleTicks, 0);
}

TEST_F(IdleRemark, silenceOf90Ticks_alwaysEndsInARemark) {
    EXPECT_EQ(tick(89, longest), 0);
    EXPECT_TRUE(tickWithRemark(longest, 1));
}

TEST_F(IdleRemark, remark_isShownInTheCpuColour_andLeavesTheExchangeState) {
    base.write("W2.Dat", cpLines({"header", "Ясно."}));
    say("привет", {toKnowledgeBase, 1});
    // The remark line takes the colour from state.CpuColor at the moment of the remark.
    dialogue.state.CpuColor = redIndex;
    dialogue.state.IdleTicks = 89;

    EXPECT_TRUE(tickWithRemark(longest, 0)); // line 0 can be a remark

    EXPECT_EQ(dialogue.state.LastReply, cp("Ну что молчишь?"));
    EXPECT_EQ(dialogue.RichEdit1.lines().back(),
              (ConversationView::Line{cp("Ну что молчишь?"), 5}));
    // A remark changes only LastReply, the view and the idle count; the transcript and the fields
    // the next exchange reads keep the last exchange's values.
    EXPECT_EQ(dialogue.RichEdit4.lines(), cpLines({"USER:     Привет.", "CPU:     Ясно."}));
    EXPECT_EQ(dialogue.state.PrevReply, cp("Ясно."));
    EXPECT_EQ(dialogue.state.PrevReplyUpper, cp("Ясно."));
    EXPECT_EQ(dialogue.state.InputUpper, cp("ПРИВЕТ"));
    EXPECT_EQ(dialogue.state.IdleTicks, 0);
}

TEST_F(IdleRemark, phraseFiledAfterARemark_goesByTheLastExchangesReply) {
    base.write("Pause.Dat", cpLines({"Ты где?"}));
    base.write("W2.Dat", cpLines({"header", "Ясно."}));
    say("привет", {toKnowledgeBase, 1});
    remarkNow(0);
    // The remark «Ты где?» holds a "?", but filing goes by «Ясно.», so «Тут.» lands in W2.Dat.
    say("тут", {toKnowledgeBase, 0});
    EXPECT_EQ(base.read("W1.Dat"), cpLines({"header"}));
    EXPECT_EQ(base.read("W2.Dat"), cpLines({"header", "Ясно.", "Тут."}));
}

TEST_F(IdleRemark, emptyRemarkFile_addsAnEmptyLine) {
    base.write("Pause.Dat", {});
    dialogue.state.IdleTicks = 89;
    // Only the threshold is drawn: with no lines in the file no line draw is made, and an empty
    // line is added.
    random.script({longest});
    EXPECT_TRUE(dialogue.idleTick());
    EXPECT_EQ(dialogue.state.LastReply, "");
    EXPECT_EQ(dialogue.RichEdit1.lines(), (std::vector<ConversationView::Line>{{"", 3}}));
    EXPECT_EQ(dialogue.state.IdleTicks, 0);
}

TEST_F(IdleRemark, missingRemarkFile_isReportedOnce_thenWaitsAWholeNewSilence) {
    base.remove("Pause.Dat");
    dialogue.state.LastReply = "before";
    dialogue.state.IdleTicks = 89;
    random.script({longest});
    try {
        // The count is reset before the file is opened, so the error is reported once. LastReply
        // and the view are left as they were.
        dialogue.idleTick();
        ADD_FAILURE() << "the remark did not fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), cannotOpen("Pause.Dat"));
    }
    EXPECT_EQ(dialogue.state.LastReply, "before");
    EXPECT_EQ(dialogue.RichEdit1.count(), 0);
    EXPECT_EQ(dialogue.state.IdleTicks, 0);

    // The next 59 ticks, at the shortest threshold, stay silent, and the 60th opens the file again
    // and fails again.
    EXPECT_EQ(tick(59, shortest), 0); // no second error within the next silence
    random.script({shortest});
    EXPECT_THROW(dialogue.idleTick(), FileError);
}

TEST_F(IdleRemark, newDialog_doesNotRestartTheCount) {
    dialogue.state.IdleTicks = 70;
    dialogue.newDialog();
    EXPECT_EQ(dialogue.state.IdleTicks, 70);
}

TEST_F(IdleRemark, phraseEqualToTheCpusReplyAfterARemark_isARepeat) {
    base.write("W2.Dat", cpLines({"header", "Ясно."}));
    base.write("Povtor.Dat", cpLines({"Опять?"}));
    say("привет", {toKnowledgeBase, 1});
    remarkNow(1);
    // «ясно» matches the exchange's reply «Ясно.», not the remark shown after it. Draw 0 takes
    // «Опять?» from the headerless repeat list.
    say("ясно", {0});
    EXPECT_EQ(dialogue.state.LastReply, cp("Опять?"));
}

TEST_F(IdleRemark, afterTwoRemarks_theEarlierOneIsTheRepeatProbe) {
    base.write("Povtor.Dat", cpLines({"Опять?"}));
    remarkNow(1); // «Скучно.»
    remarkNow(0);
    // «скучно» matches the first remark, which the second remark pushed into the place of the
    // repeat probe.
    say("скучно", {0});
    EXPECT_EQ(dialogue.state.LastReply, cp("Опять?"));
}

TEST_F(IdleRemark, oneRemarkBeforeTheFirstExchange_leavesNoRepeatProbe) {
    base.write("W2.Dat", cpLines({"header"}));
    remarkNow(1); // «Скучно.»
    // With no exchange before it, a single remark leaves nothing to repeat. The phrase goes to the
    // lookup and gets W2.Dat's header line.
    say("скучно", {toKnowledgeBase, 0});
    EXPECT_EQ(dialogue.state.LastReply, "header");
}

} // namespace
} // namespace quelta::engine
