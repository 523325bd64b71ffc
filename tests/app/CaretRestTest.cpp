// SPDX-License-Identifier: MIT
#include "app/CaretRest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace quelta::edge {
namespace {

// Records the desktop's cursor blink before each test and restores it afterwards. Tests that set
// it to 0 (directly, or by leaving a CaretRest resting) then cannot leak into the next test.
class CaretRestTest : public testing::Test {
protected:
    CaretRestTest() : desktopBlink(QApplication::cursorFlashTime()) {}
    ~CaretRestTest() override { QApplication::setCursorFlashTime(desktopBlink); }

    // Delivers the event synchronously to a plain widget that CaretRest was never given. The tests
    // therefore expect CaretRest to notice input sent anywhere in the application.
    void send(QEvent& event) { QCoreApplication::sendEvent(&widget, &event); }

    const int desktopBlink;
    QWidget widget;
};

// The full cycle: the single-shot rest timer starts at construction, and rest() sets the blink to
// 0. An update request is not input and leaves the caret resting. A key press or a mouse press
// gives back the desktop's blink and restarts the timer.
TEST_F(CaretRestTest, caretRests_andBlinksAgainAtAKeyOrAClick) {
    // With a desktop blink of 0, resting could not be told from the desktop's own setting, and
    // rest() would do nothing (see the last test).
    ASSERT_GT(desktopBlink, 0);
    CaretRest caret;
    EXPECT_TRUE(caret.restTimer().isActive());
    EXPECT_TRUE(caret.restTimer().isSingleShot());
    EXPECT_EQ(caret.restTimer().interval(), CaretRest::restAfterMs);

    caret.rest();
    EXPECT_TRUE(caret.resting());
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
    QEvent update(QEvent::UpdateRequest); // what the program does by itself is no input
    send(update);
    EXPECT_TRUE(caret.resting());

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    send(key);
    EXPECT_FALSE(caret.resting());
    EXPECT_EQ(QApplication::cursorFlashTime(), desktopBlink);
    EXPECT_TRUE(caret.restTimer().isActive());

    caret.rest();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    send(click);
    EXPECT_FALSE(caret.resting());
    EXPECT_EQ(QApplication::cursorFlashTime(), desktopBlink);
}

// Destroying the CaretRest while it rests must still hand back the blink the desktop had.
TEST_F(CaretRestTest, endingWhileResting_givesTheDesktopsBlinkBack) {
    {
        CaretRest caret;
        caret.rest();
        ASSERT_EQ(QApplication::cursorFlashTime(), 0);
    }
    EXPECT_EQ(QApplication::cursorFlashTime(), desktopBlink);
}

// When the desktop does not blink, rest() does not enter the resting state, and a key press must
// not turn blinking on.
TEST_F(CaretRestTest, desktopWithoutBlinking_isLeftAsItIs) {
    QApplication::setCursorFlashTime(0);
    CaretRest caret;
    caret.rest();
    EXPECT_FALSE(caret.resting());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    send(key);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

} // namespace
} // namespace quelta::edge
