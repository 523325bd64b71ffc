// SPDX-License-Identifier: MIT
#include "CaretRest.h"
#include "PlatformStart.h"
#include "QtTranslations.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// Qt aborts in the QApplication constructor when its platform cannot open a display, so a
// missing display is caught before that: the desktop platforms (xcb, wayland, also the
// default) need DISPLAY or WAYLAND_DISPLAY, any other one named in QT_QPA_PLATFORM (offscreen,
// vnc, ...) needs neither. The quelta command makes the same check.
bool displayMissing() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platformValue = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = platformValue != nullptr ? platformValue : "";
    const bool desktopPlatform =
        platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
    return desktopPlatform && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (displayMissing()) {
        std::fputs("quelta: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set)\n",
                   stderr);
        return EXIT_FAILURE;
    }
    std::optional<QApplication> application;
    {
        // A display that is named but does not answer is found only by trying it.
        const PlatformStart watch;
        application.emplace(argc, argv);
    }
    installRussianQtTranslations();
    QApplication::setApplicationName(TForm1::applicationTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral("quelta"));
    const quelta::edge::CaretRest caretRest;
    TForm1 window;
    window.show();
    return QApplication::exec();
}
