// SPDX-License-Identifier: MIT
#include "engine/ConversationView.h"

#include "engine/Colors.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

// Checks ConversationView's line and colour bookkeeping and the Colors tables. setColor outside 1
// to 6 leaves the earlier colour for later appends. line gives an empty string for any index
// outside the view. append splits at CR LF, so a trailing break adds an empty line: "x\r\ny\r\n"
// gives x, y and an empty line, and the empty append one more, four in all. The six named indices
// must equal 1 to 6 with their RGB values, colorOfIndex gives nothing for 0, 7 and 255, and the
// start colours are 2 for the user and 3 for the program.
TEST(ConversationView, colourStep_outsideOneToSix_keepsTheColourNewTextHad) {
    ConversationView view;
    view.append("start");
    view.setColor(redIndex);
    view.append("red");
    view.setColor(0);
    view.append("still red");
    view.setColor(7);
    view.append("red again");
    view.setColor(blueIndex);
    view.append("blue");
    const std::vector<ConversationView::Line> expected{{"start", 0},
                                                       {"red", redIndex},
                                                       {"still red", redIndex},
                                                       {"red again", redIndex},
                                                       {"blue", blueIndex}};
    EXPECT_EQ(view.lines(), expected);
}

TEST(ConversationView, lineOutsideTheView_isEmpty) {
    ConversationView view;
    EXPECT_EQ(view.line(-1), "");
    EXPECT_EQ(view.line(0), "");
    view.append("a");
    EXPECT_EQ(view.line(0), "a");
    EXPECT_EQ(view.line(1), "");
}

TEST(ConversationView, appendedText_splitsAtLineBreaksAsEveryLineListDoes) {
    ConversationView view;
    view.append("x\r\ny\r\n");
    view.append("");
    EXPECT_EQ(view.count(), 4);
    EXPECT_EQ(view.line(1), "y");
    EXPECT_EQ(view.line(2), "");
}

TEST(Colors, colourIndexTable_namesSixColoursFromOne) {
    struct Entry {
        int named;
        int index;
        Rgb rgb;
    };
    const Entry table[] = {{silverIndex, 1, {192, 192, 192}}, {blackIndex, 2, {0, 0, 0}},
                           {whiteIndex, 3, {255, 255, 255}},  {yellowIndex, 4, {255, 255, 0}},
                           {redIndex, 5, {255, 0, 0}},        {blueIndex, 6, {0, 0, 255}}};
    for (const Entry& entry : table) {
        EXPECT_EQ(entry.named, entry.index);
        EXPECT_EQ(colorOfIndex(entry.index), entry.rgb) << "index " << entry.index;
    }
    EXPECT_FALSE(colorOfIndex(0));
    EXPECT_FALSE(colorOfIndex(7));
    EXPECT_FALSE(colorOfIndex(255));
}

TEST(Colors, startColours_areBlackForTheUserAndWhiteForTheCpu) {
    EXPECT_EQ(startUserColor, 2);
    EXPECT_EQ(startCpuColor, 3);
}

} // namespace
} // namespace quelta::engine
