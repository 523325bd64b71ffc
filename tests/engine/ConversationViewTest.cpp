#include "engine/ConversationView.h"

#include "engine/Colors.h"

#include <gtest/gtest.h>

namespace quelta::engine {
namespace {

TEST(ConversationView, colourStep_outsideOneToSix_keepsTheColourNewTextHad) {
    ConversationView view;
    view.append("start");
    view.setColor(5);
    view.append("red");
    view.setColor(0);
    view.append("still red");
    view.setColor(7);
    view.append("red again");
    view.setColor(6);
    view.append("blue");
    const std::vector<ConversationView::Line> expected{
        {"start", 0}, {"red", 5}, {"still red", 5}, {"red again", 5}, {"blue", 6}};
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

TEST(Colors, colourIndexTable) {
    EXPECT_EQ(colorOfIndex(1), (Rgb{192, 192, 192}));
    EXPECT_EQ(colorOfIndex(2), (Rgb{0, 0, 0}));
    EXPECT_EQ(colorOfIndex(3), (Rgb{255, 255, 255}));
    EXPECT_EQ(colorOfIndex(4), (Rgb{255, 255, 0}));
    EXPECT_EQ(colorOfIndex(5), (Rgb{255, 0, 0}));
    EXPECT_EQ(colorOfIndex(6), (Rgb{0, 0, 255}));
    EXPECT_FALSE(colorOfIndex(0));
    EXPECT_FALSE(colorOfIndex(7));
    EXPECT_FALSE(colorOfIndex(255));
}

} // namespace
} // namespace quelta::engine
