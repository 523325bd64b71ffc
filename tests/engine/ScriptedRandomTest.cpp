// SPDX-License-Identifier: MIT
#include "EngineTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace quelta::test {
namespace {

// below(0) returns 0 without using a scripted value. So 2 goes to the draw below 3 and 0 to the
// draw below 1, and asked holds only those two bounds.
TEST(ScriptedRandom, scriptedDraws_comeInOrder_andADrawBelowZeroTakesNothing) {
    ScriptedRandom random;
    random.script({2, 0});
    EXPECT_EQ(random.below(0), 0);
    EXPECT_EQ(random.below(3), 2);
    EXPECT_EQ(random.below(1), 0);
    EXPECT_TRUE(random.allDrawn());
    EXPECT_EQ(random.asked, (std::vector<int>{3, 1}));
}

// Each bad draw both records a nonfatal failure with its message and throws UnscriptedDraw. This
// holds when nothing is scripted and when a scripted 5 is not below 5.
TEST(ScriptedRandom, drawNotScripted_failsTheTestAndEndsIt) {
    ScriptedRandom random;
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(random.below(90), UnscriptedDraw),
                            "unscripted draw below 90");
    random.script({5});
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(random.below(5), UnscriptedDraw),
                            "scripted draw 5 out of range below 5");
}

// A silence threshold below 60 is drawn again; when the script runs out the tick ends instead
// of drawing for ever.
TEST(ScriptedRandom, idleTickThatKeepsRejecting_endsAtTheFirstUnscriptedDraw) {
    // The draws 10 and 20 give thresholds under 60, so a third draw below 90 is asked for. It
    // finds the script empty and throws.
    TempBase base;
    ScriptedRandom random;
    Dialogue dialogue(base.dir, random);
    random.script({10, 20});
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(dialogue.idleTick(), UnscriptedDraw),
                            "unscripted draw below 90");
    EXPECT_EQ(random.asked, (std::vector<int>{90, 90, 90}));
}

} // namespace
} // namespace quelta::test
