// SPDX-License-Identifier: MIT
#include "CaretRest.h"

#include <QApplication>
#include <QEvent>

namespace quelta::edge {

// The blink time is read once, here; the timer starts at once, so ten seconds without input after
// start-up already rest the caret.
CaretRest::CaretRest(QObject* parent)
    : QObject(parent), blinkTime_(QApplication::cursorFlashTime()) {
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(restAfterMs);
    connect(&restTimer_, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    restTimer_.start();
}

CaretRest::~CaretRest() {
    qApp->removeEventFilter(this);
    // Only a resting caret needs the desktop's rate put back; otherwise the flash time was never
    // changed.
    if (resting_)
        QApplication::setCursorFlashTime(blinkTime_);
}

void CaretRest::rest() {
    restTimer_.stop();
    // There is nothing to stop when the desktop set no blinking.
    if (resting_ || blinkTime_ == 0)
        return;
    resting_ = true;
    QApplication::setCursorFlashTime(0); // the caret stays shown
}

void CaretRest::wake() {
    // Every counted input restarts the countdown, resting or not.
    restTimer_.start();
    if (!resting_)
        return;
    resting_ = false;
    QApplication::setCursorFlashTime(blinkTime_);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::Wheel:
        wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quelta::edge
