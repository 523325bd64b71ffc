// SPDX-License-Identifier: MIT
#include "FormFixture.h"
#include "engine/Colors.h"

#include <QAction>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace quelta::apptest {
namespace {

// The colours the expectations compare against. Silver is the starting background of both the view
// and the edit line.
const QColor silver(192, 192, 192);
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);

// userItems and cpuItems list the menu items in a fixed order. TextColourCase::item indexes into
// these lists, so reordering them changes which item each parametrised case triggers.
class ColourMenuTest : public FormFixture {
protected:
    QList<QAction*> userItems() const {
        return {form->Window2, form->Black1, form->White1, form->Yellow1, form->Red1, form->Blue1};
    }
    QList<QAction*> cpuItems() const {
        return {form->Window3, form->N10, form->N11, form->N12, form->N13, form->N14};
    }
    // Checked states in the same order as the items given, for comparison with a whole expected
    // list.
    static QList<bool> marks(const QList<QAction*>& items) {
        QList<bool> result;
        for (const QAction* item : items)
            result.append(item->isChecked());
        return result;
    }
    // The background is read from the Base palette role, which is the role the background items
    // are expected to set.
    QColor background(QWidget* widget) const { return widget->palette().color(QPalette::Base); }
};

TEST_F(ColourMenuTest, atStart_onlyTheWindowBackgroundIsMarked) {
    EXPECT_TRUE(form->Window1->isChecked());
    EXPECT_FALSE(form->N8->isChecked());
    EXPECT_FALSE(form->N9->isChecked());
    EXPECT_EQ(marks(userItems()), QList<bool>(6, false));
    EXPECT_EQ(marks(cpuItems()), QList<bool>(6, false));
    EXPECT_EQ(background(form->RichEdit1), silver);
    EXPECT_EQ(background(form->Edit1), silver);
}

// One colour choice: name becomes the test name (through PrintTo and the instantiation's name
// function), item is its position in userItems and cpuItems, index is the colour index expected in
// the dialogue state, and color is the QColor expected on the line said next.
struct TextColourCase {
    const char* name;
    int item;
    int index;
    QColor color;
};

void PrintTo(const TextColourCase& c, std::ostream* out) {
    *out << c.name;
}

class TextColourTest : public ColourMenuTest, public testing::WithParamInterface<TextColourCase> {};

TEST_P(TextColourTest, userItem_marksItselfAloneAndColoursTheNextPhrase) {
    userItems()[GetParam().item]->trigger();
    QList<bool> expected(6, false);
    expected[GetParam().item] = true;
    EXPECT_EQ(marks(userItems()), expected);
    EXPECT_EQ(marks(cpuItems()), QList<bool>(6, false));
    EXPECT_EQ(form->dialogue().state.UserColor, GetParam().index);
    say(QStringLiteral("привет"), {1, 0});
    EXPECT_EQ(viewLines().at(0).color, GetParam().color);
    EXPECT_EQ(viewLines().at(1).color, white);
}

// Red1 is triggered first to show that choosing a reply colour leaves the user item's mark alone.
TEST_P(TextColourTest, cpuItem_marksItselfAloneAndColoursTheNextReply) {
    form->Red1->trigger();
    cpuItems()[GetParam().item]->trigger();
    QList<bool> expected(6, false);
    expected[GetParam().item] = true;
    EXPECT_EQ(marks(cpuItems()), expected);
    EXPECT_TRUE(form->Red1->isChecked());
    EXPECT_EQ(form->dialogue().state.CpuColor, GetParam().index);
    say(QStringLiteral("привет"), {1, 0});
    EXPECT_EQ(viewLines().at(1).color, GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TextColourTest,
    testing::Values(TextColourCase{"window", 0, engine::silverIndex, silver},
                    TextColourCase{"black", 1, engine::blackIndex, black},
                    TextColourCase{"white", 2, engine::whiteIndex, white},
                    TextColourCase{"yellow", 3, engine::yellowIndex, QColor(255, 255, 0)},
                    TextColourCase{"red", 4, engine::redIndex, QColor(255, 0, 0)},
                    TextColourCase{"blue", 5, engine::blueIndex, QColor(0, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// Triggering an item that is already checked must not uncheck it. This holds for both the reply
// colours (N12) and the background items (Window1).
TEST_F(ColourMenuTest, choosingTheMarkedItemAgain_keepsItMarked) {
    form->N12->trigger();
    form->N12->trigger();
    EXPECT_TRUE(form->N12->isChecked());
    form->Window1->trigger();
    EXPECT_TRUE(form->Window1->isChecked());
}

// Colours apply only to lines said afterwards. The lines already shown keep the starting black
// phrase and white reply.
TEST_F(ColourMenuTest, changingAColour_leavesShownLinesAsTheyWere) {
    say(QStringLiteral("привет"), {1, 0});
    form->Blue1Click();
    form->N13Click();
    EXPECT_EQ(viewLines().at(0).color, black);
    EXPECT_EQ(viewLines().at(1).color, white);
}

struct BackgroundCase {
    const char* name;
    void (TForm1::*click)();
    QColor color;
};

void PrintTo(const BackgroundCase& c, std::ostream* out) {
    *out << c.name;
}

class BackgroundTest : public ColourMenuTest, public testing::WithParamInterface<BackgroundCase> {};

// A background item only takes effect on the next Timer5 tick. Right after the click the timer is
// active and the colour unchanged; the tick applies the colour to both the view and the edit line,
// keeps the edit text black, and stops the timer. Exactly one background item ends up checked.
TEST_P(BackgroundTest, backgroundItem_isAppliedOnTheNextTick) {
    // The start is already silver, so without switching to white first the inequality check below
    // would fail for the window case.
    if (GetParam().color == silver)
        form->N9Click(); // start from another background
    // This tick applies any switch made just above, so the chosen item starts from a background
    // different from its own.
    form->Timer5Timer();
    (form.get()->*GetParam().click)();
    EXPECT_TRUE(form->Timer5->isActive());
    EXPECT_NE(background(form->RichEdit1), GetParam().color);
    form->Timer5Timer();
    EXPECT_FALSE(form->Timer5->isActive());
    EXPECT_EQ(background(form->RichEdit1), GetParam().color);
    EXPECT_EQ(background(form->Edit1), GetParam().color);
    EXPECT_EQ(form->Edit1->palette().color(QPalette::Text), black);
    const int marked =
        int(form->Window1->isChecked()) + int(form->N8->isChecked()) + int(form->N9->isChecked());
    EXPECT_EQ(marked, 1);
}

// Each case holds a member-function pointer to a click handler, called on the form in the test.
INSTANTIATE_TEST_SUITE_P(Backgrounds, BackgroundTest,
                         testing::Values(BackgroundCase{"window", &TForm1::Window1Click, silver},
                                         BackgroundCase{"black", &TForm1::N8Click, black},
                                         BackgroundCase{"white", &TForm1::N9Click, white}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelta::apptest
