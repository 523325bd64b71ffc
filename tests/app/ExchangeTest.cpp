// SPDX-License-Identifier: MIT
#include "FormFixture.h"
#include "engine/Colors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace quelta::apptest {
namespace {

// User phrases are expected in black and replies in white. Idle remarks, below, are expected in
// pure red.
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);

class ExchangeTest : public FormFixture {};

// The first draw picks how the reply is chosen and the second picks answer index 0 of the ПРИВЕТ
// record. The phrase is shown capitalised with a full stop, and the input line is cleared.
TEST_F(ExchangeTest, sayButton_showsPhraseAndReplyInTheirColours) {
    say(QStringLiteral("привет"), {1, 0});
    const auto lines = viewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Привет."));
    EXPECT_EQ(lines[0].color, black);
    EXPECT_EQ(lines[1].text, QStringLiteral("Здравствуй!"));
    EXPECT_EQ(lines[1].color, white);
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_TRUE(errors.empty());
}

// "как дела" matches no key, so the reply "Понятно." comes from the fixture's one-line list. The
// view, dialogue().RichEdit1 and RichEdit4 each hold four entries after two exchanges.
TEST_F(ExchangeTest, viewMirrorsEveryLineOfTheConversation) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как дела"), {1, 0});
    const auto& view = form->dialogue().RichEdit1;
    const auto lines = viewLines();
    ASSERT_EQ(static_cast<int>(lines.size()), view.count());
    EXPECT_EQ(lines[2].text, QStringLiteral("Как дела."));
    EXPECT_EQ(lines[3].text, QStringLiteral("Понятно."));
    EXPECT_EQ(form->dialogue().RichEdit4.count(), 4);
}

// The draws are scripted after typing because typing draws nothing; Insert then says the phrase
// just as the Say button does.
TEST_F(ExchangeTest, insertKey_saysThePhrase) {
    showActive();
    type(QStringLiteral("привет"));
    random.script({1, 0});
    QTest::keyClick(form->Edit1, Qt::Key_Insert);
    EXPECT_TRUE(random.allDrawn());
    const auto lines = viewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("Здравствуй!"));
    EXPECT_EQ(form->Edit1->text(), QString());
}

// The tick is run first so that the Insert item follows the empty line and is disabled; the key
// press then says nothing and shows no error.
TEST_F(ExchangeTest, insertKey_withAnEmptyInputLineDoesNothing) {
    showActive();
    form->Timer1Timer();
    QTest::keyClick(form->Edit1, Qt::Key_Insert);
    EXPECT_TRUE(viewLines().empty());
    EXPECT_TRUE(errors.empty());
}

// With Shift held, Insert is the paste shortcut of the line itself. The clipboard text lands after
// "при" and nothing is said.
TEST_F(ExchangeTest, shiftInsert_pastesIntoTheInputLineInsteadOfSaying) {
    showActive();
    type(QStringLiteral("при"));
    QApplication::clipboard()->setText(QStringLiteral("вет"));
    QTest::keyClick(form->Edit1, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("привет"));
    EXPECT_TRUE(viewLines().empty());
}

TEST_F(ExchangeTest, enterKey_doesNothing) {
    showActive();
    type(QStringLiteral("привет"));
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    QTest::keyClick(form->Edit1, Qt::Key_Enter);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("привет"));
    EXPECT_TRUE(viewLines().empty());
}

// The Insert shortcut sits on N3, the middle of the system menu's three items. That item is a
// separator, so it shows as a line rather than a clickable entry.
TEST_F(ExchangeTest, insertSeparator_isDrawnAsALineInTheSystemMenu) {
    const QList<QAction*> items = form->N1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1], form->N3);
    EXPECT_TRUE(form->N3->isSeparator());
    EXPECT_EQ(form->N3->shortcut(), QKeySequence(Qt::Key_Insert));
}

struct EnabledCase {
    const char* name;
    const char* text;
    bool enabled;
};

// gtest uses this to print a failing case by its name alone.
void PrintTo(const EnabledCase& c, std::ostream* out) {
    *out << c.name;
}

class EnabledStateTest : public FormFixture, public testing::WithParamInterface<EnabledCase> {};

// The enabled state is set by the input tick, not by the text change, so the tick is run after
// setText. Spaces alone count as text.
TEST_P(EnabledStateTest, sayButtonAndInsertFollowTheInputLine) {
    form->Edit1->setText(QString::fromUtf8(GetParam().text));
    form->Timer1Timer();
    EXPECT_EQ(form->SpeedButton1->isEnabled(), GetParam().enabled);
    EXPECT_EQ(form->N3->isEnabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(InputLines, EnabledStateTest,
                         testing::Values(EnabledCase{"empty", "", false},
                                         EnabledCase{"spaces", "   ", true},
                                         EnabledCase{"word", "привет", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Backspace empties the line, but the button stays enabled until Timer1Timer runs again.
TEST_F(ExchangeTest, deletingTheLastCharacter_disablesFromTheNextTick) {
    type(QStringLiteral("a"));
    ASSERT_TRUE(form->SpeedButton1->isEnabled());
    QTest::keyClick(form->Edit1, Qt::Key_Backspace);
    EXPECT_TRUE(form->SpeedButton1->isEnabled());
    form->Timer1Timer();
    EXPECT_FALSE(form->SpeedButton1->isEnabled());
    EXPECT_FALSE(form->N3->isEnabled());
}

// A timer event sent by hand runs one tick at once. That tick changes nothing, so it stops Timer1;
// the next key press must start it again.
TEST_F(ExchangeTest, inputTimer_restsAfterATickThatChangedNothingAndWakesOnTheNextEvent) {
    showActive();
    form->Timer1Timer(); // settles the button, Insert and the focus
    form->Timer1->start();
    QTimerEvent tick(form->Timer1->timerId());
    QCoreApplication::sendEvent(form->Timer1, &tick);
    EXPECT_FALSE(form->Timer1->isActive());
    pressKeys(form->Edit1, QStringLiteral("ж"));
    EXPECT_TRUE(form->Timer1->isActive());
}

// The tick gives the keyboard back to the input line whenever focus has moved to the conversation
// view.
TEST_F(ExchangeTest, inputTick_takesTheFocusBackFromTheView) {
    showActive();
    form->RichEdit1->setFocus();
    ASSERT_TRUE(form->RichEdit1->hasFocus());
    form->Timer1Timer();
    EXPECT_TRUE(form->Edit1->hasFocus());
}

// While the system menu is open as a popup, the tick leaves it active and does not pull focus into
// the input line.
TEST_F(ExchangeTest, inputTick_leavesTheKeyboardToAnOpenMenu) {
    showActive();
    form->N1->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->N1));
    form->Timer1Timer();
    EXPECT_EQ(QApplication::activePopupWidget(), form->N1);
    EXPECT_FALSE(form->Edit1->hasFocus());
    form->N1->close();
}

// After Alt puts the keyboard on the menu bar, a further tick leaves it there with an item still
// highlighted.
TEST_F(ExchangeTest, inputTick_leavesTheKeyboardToTheMenuBarEnteredWithAlt) {
    showActive();
    form->Timer1Timer();
    QTest::keyClick(form->Edit1, Qt::Key_Alt);
    ASSERT_TRUE(form->MainMenu1->hasFocus());
    form->Timer1Timer();
    EXPECT_TRUE(form->MainMenu1->hasFocus());
    EXPECT_NE(form->MainMenu1->activeAction(), nullptr);
}

// After a red user colour and half-typed text, a new dialog empties the view, both transcripts and
// the input line. It keeps the chosen colour and sets PrevReply equal to LastReply.
TEST_F(ExchangeTest, newDialog_clearsViewTranscriptAndInputLine) {
    form->Timer3Timer();
    say(QStringLiteral("привет"), {1, 0});
    form->Red1Click();
    type(QStringLiteral("недописанное"));
    form->N2->trigger();
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(form->dialogue().RichEdit1.count(), 0);
    EXPECT_EQ(form->dialogue().RichEdit4.count(), 0);
    EXPECT_EQ(form->Edit1->text(), QString());
    EXPECT_EQ(form->dialogue().state.PrevReply, form->dialogue().state.LastReply);
    EXPECT_EQ(form->dialogue().state.UserColor, engine::redIndex);
    EXPECT_EQ(statusText(0), QStringLiteral("Загрузка окончена"));

    // The same phrase said after the new dialog gets the ordinary answer, so the reset also clears
    // what repeat detection compares against.
    say(QStringLiteral("привет"), {1, 0});
    const auto lines = viewLines();
    ASSERT_EQ(lines.size(), 2u);
    // Not a repeat: the view was empty when it was said.
    EXPECT_EQ(lines[1].text, QStringLiteral("Здравствуй!"));
}

// Without Words.Dat, one draw is used before the failure. The error text gains a full stop, the
// view stays empty and the phrase stays in the input line.
TEST_F(ExchangeTest, failedExchange_showsTheErrorAndKeepsThePhrase) {
    removeBaseFile("Words.Dat");
    say(QStringLiteral("привет"), {1}); // the reply choice; the lookup then fails
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, QStringLiteral("Quelta"));
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/Words.Dat."));
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("привет"));
}

TEST_F(ExchangeTest, idleRemark_appearsInTheCpuColour) {
    random.scriptRepeated(59, 60); // every silence threshold is 60
    random.script({0});            // the remark, line 0 of Pause.Dat
    form->N13Click();
    // Fifty-nine silent ticks show nothing; the remark must appear on the sixtieth.
    for (int tick = 1; tick < 60; ++tick)
        form->Timer2Timer();
    EXPECT_TRUE(viewLines().empty());
    form->Timer2Timer();
    const auto lines = viewLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Ты здесь?"));
    EXPECT_EQ(lines[0].color, QColor(255, 0, 0));
}

// The reply of "пока" is shown first, and only then does Timer4, the closing animation, start.
TEST_F(ExchangeTest, farewell_startsTheClosingAnimationAfterShowingTheReply) {
    say(QStringLiteral("пока"), {1, 0});
    EXPECT_EQ(viewLines().size(), 2u);
    EXPECT_TRUE(form->Timer4->isActive());
}

// The trailing space makes the phrase differ from the farewell, so the exchange is an ordinary one
// and Timer4 stays stopped.
TEST_F(ExchangeTest, farewellWithTrailingSpace_isAnOrdinaryPhrase) {
    say(QStringLiteral("пока "), {1, 0});
    EXPECT_EQ(viewLines().size(), 2u);
    EXPECT_FALSE(form->Timer4->isActive());
}

} // namespace
} // namespace quelta::apptest
