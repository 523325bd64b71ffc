// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

namespace quelta::edge {

// Lets the text caret stop blinking after a while without input, as desktops do (GNOME's default
// is ten seconds), and blink again at the next key press or click. A blinking caret wakes the
// program twice a second for as long as its window has the focus, which is most of the power an
// idle window uses; a resting caret stays shown.
class CaretRest : public QObject {
    Q_OBJECT
public:
    static constexpr int restAfterMs = 10'000;

    // Watches the application's input; the caret blinks at the rate the desktop set until then.
    explicit CaretRest(QObject* parent = nullptr);
    ~CaretRest() override;

    bool resting() const { return resting_; }
    const QTimer& restTimer() const { return restTimer_; }

    // Stops the blinking now, as the rest timer does.
    void rest();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();

    QTimer restTimer_;
    const int blinkTime_; // the desktop's, in milliseconds for a whole on-and-off; 0: no blinking
    bool resting_ = false;
};

} // namespace quelta::edge
