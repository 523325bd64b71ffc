// SPDX-License-Identifier: MIT
#include "FormFixture.h"
#include "app/LogClock.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace quelta::apptest {
namespace {

// The log block is framed by these: a rule of 80 dashes, frames of 22 spaces then 30 underscores
// or tildes, a closing rule of 53 '=', and a date line indented by 22 spaces.
const QString rule = QString(80, QLatin1Char('-'));
const QString upperFrame = QString(22, QLatin1Char(' ')) + QString(30, QLatin1Char('_'));
const QString lowerFrame = QString(22, QLatin1Char(' ')) + QString(30, QLatin1Char('~'));
const QString closingRule = QString(53, QLatin1Char('='));
const QString datePrefix = QString(22, QLatin1Char(' ')) + QStringLiteral("Дата - ");

class ExitTest : public FormFixture {};

// Before the exit the log holds only its title line. The exit appends nine lines: a blank line,
// the rule, the frame around the date and time, the loaded-phrase count, one USER and one CPU
// line, and the closing rule. Only the start of the date line is checked, as the time varies.
TEST_F(ExitTest, exitItem_appendsTheBlockWithTheTranscriptAndCloses) {
    showActive();
    say(QStringLiteral("привет"), {1, 0});
    const QString today = edge::logDateText(QLocale::system(), QDate::currentDate());
    form->N4->trigger();

    const QStringList log = readBaseFile("Log.Quelta");
    ASSERT_EQ(log.size(), 10);
    EXPECT_EQ(log[0], QStringLiteral("Журнал диалогов"));
    EXPECT_EQ(log[1], QString());
    EXPECT_EQ(log[2], rule);
    EXPECT_EQ(log[3], upperFrame);
    EXPECT_TRUE(log[4].startsWith(datePrefix + today + QStringLiteral("   |   Время -")))
        << log[4].toStdString();
    EXPECT_EQ(log[5], lowerFrame);
    EXPECT_EQ(log[6], QStringLiteral("//Загружено фраз выученных программой: 1"));
    EXPECT_EQ(log[7], QStringLiteral("USER:     Привет."));
    EXPECT_EQ(log[8], QStringLiteral("CPU:     Здравствуй!"));
    EXPECT_EQ(log[9], closingRule);
    EXPECT_FALSE(form->isVisible());
}

// With nothing said, the count line at index 6 is followed straight by the closing rule: 8 lines
// in all.
TEST_F(ExitTest, exitWithEmptyTranscript_closesTheBlockRightAfterTheCount) {
    form->N4Click();
    const QStringList log = readBaseFile("Log.Quelta");
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[6], QStringLiteral("//Загружено фраз выученных программой: 1"));
    EXPECT_EQ(log[7], closingRule);
}

// When the log cannot be opened, the exit is reported once and the window stays visible.
TEST_F(ExitTest, failedExit_reportsAndKeepsTheWindowOpen) {
    showActive();
    removeBaseFile("Log.Quelta");
    form->N4Click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/Log.Quelta."));
    EXPECT_TRUE(form->isVisible());
}

// Closing by the window's close box leaves the log with only its title line, even after an
// exchange.
TEST_F(ExitTest, closeBox_writesNothing) {
    showActive();
    say(QStringLiteral("привет"), {1, 0});
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(readBaseFile("Log.Quelta"), QStringList{QStringLiteral("Журнал диалогов")});
}

// Each tick adds one to Tag, moves the window 3 pixels left and 2 up, and shrinks it by 10×8.
// After tick 10 it sits 30 left and 20 up and is 100×80 smaller.
TEST_F(ExitTest, animationTick_countsMovesUpLeftAndShrinks) {
    showActive();
    const QRect start(form->pos(), form->size());
    for (int tick = 1; tick <= 10; ++tick) {
        form->Timer4Timer();
        EXPECT_EQ(form->Tag, tick);
        EXPECT_EQ(form->pos(), start.topLeft() - QPoint(3 * tick, 2 * tick));
        EXPECT_EQ(form->size(), start.size() - QSize(10 * tick, 8 * tick));
    }
    EXPECT_TRUE(form->isVisible());
}

// Each tick moves from wherever the window is now, not from where the animation began: from (100,
// 100) the next tick gives (97, 98).
TEST_F(ExitTest, animationTick_takesAMoveByTheUserAlong) {
    showActive();
    form->Timer4Timer();
    form->move(100, 100);
    form->Timer4Timer();
    EXPECT_EQ(form->pos(), QPoint(97, 98));
}

// After 79 ticks the log is untouched. The 80th tick stops the timer and exits through the exit
// item, so the full block with the exchange is written and the window hides.
TEST_F(ExitTest, eightiethTick_exitsThroughTheExitItem) {
    showActive();
    say(QStringLiteral("пока"), {1, 0});
    ASSERT_TRUE(form->Timer4->isActive());
    for (int tick = 1; tick < 80; ++tick)
        form->Timer4Timer();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(readBaseFile("Log.Quelta").size(), 1);
    form->Timer4Timer();
    EXPECT_EQ(form->Tag, 80);
    EXPECT_FALSE(form->Timer4->isActive());
    EXPECT_FALSE(form->isVisible());
    const QStringList log = readBaseFile("Log.Quelta");
    ASSERT_EQ(log.size(), 10);
    EXPECT_EQ(log[7], QStringLiteral("USER:     Пока."));
    EXPECT_EQ(log[8], QStringLiteral("CPU:     Понятно."));
}

// A 60-digit count is put into status panel 1 to see whether it holds the window wide.
// processEvents lets each resize take effect before the width is read. Across all 80 ticks the
// width never grows, and it ends at the larger of minimumWidth and the minimum size hint.
TEST_F(ExitTest, wholeAnimation_narrowsToTheWindowsOwnMinimum_whateverTheStatusPanelsHold) {
    form->Timer3Timer();
    const QString longStatus =
        QStringLiteral("Загружено фраз выученных программой: ") + QString(60, QChar(u'9'));
    form->statusPanel(1)->setText(longStatus);
    showActive();
    const int longStatusWidth = form->statusPanel(1)->fontMetrics().horizontalAdvance(longStatus);
    say(QStringLiteral("пока"), {1, 0});
    ASSERT_TRUE(form->Timer4->isActive());
    int lastWidth = form->width();
    for (int tick = 1; tick <= 80; ++tick) {
        form->Timer4Timer();
        QApplication::processEvents();
        EXPECT_LE(form->width(), lastWidth) << "tick " << tick;
        lastWidth = form->width();
    }
    EXPECT_FALSE(form->isVisible());
    const int limit = std::max(form->minimumWidth(), form->minimumSizeHint().width());
    EXPECT_EQ(form->width(), limit);
    // Nothing of the status bar holds the window wide: neither panel 0's 150 pixels nor the
    // width of panel 1's text.
    EXPECT_LT(limit, 150);
    EXPECT_LT(limit, longStatusWidth);
    EXPECT_EQ(form->height(), std::max(form->minimumHeight(), form->minimumSizeHint().height()));
}

// Tag 79 makes the next tick the 80th. Its failed exit stops Timer4, so the error is shown once
// rather than on every later tick.
TEST_F(ExitTest, failedExitAtTheEightiethTick_isReportedOnce) {
    showActive();
    removeBaseFile("Log.Quelta");
    form->Tag = 79;
    form->Timer4->start();
    form->Timer4Timer();
    EXPECT_FALSE(form->Timer4->isActive());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/Log.Quelta."));
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace quelta::apptest
