// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// Watches the start of Qt's platform (the QApplication constructor). Qt aborts there, after
// four lines of its own, when its platform cannot start, e.g. when DISPLAY names a display that
// does not answer. While a PlatformStart lives, Qt's messages are held back; a fatal one ends
// the program with one line naming the display and status 1, the same as for a missing display.
// When the PlatformStart goes, the messages held back go on to the handler that was there before.
class PlatformStart {
public:
    PlatformStart();
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The one line told when the platform cannot start, without its line break.
    static QByteArray failureLine();

private:
    QtMessageHandler previous_;
};
