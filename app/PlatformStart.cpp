// SPDX-License-Identifier: MIT
#include "PlatformStart.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A message held back, with copies of what its context points to.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// A function-local static, so the list exists at the first handler call without depending on the
// order in which static objects are built.
QList<HeldMessage>& heldMessages() {
    static QList<HeldMessage> held;
    return held;
}

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // A fatal message is never held: the failure line goes straight to stderr and std::_Exit ends
    // the process with EXIT_FAILURE, running no destructors or atexit handlers, so the messages
    // held so far are never replayed.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", PlatformStart::failureLine().constData());
        std::_Exit(EXIT_FAILURE); // a fatal message must not return
    }
    heldMessages().append(
        {type, context.file, context.line, context.function, context.category, text});
}

// "DISPLAY=:0" for each of the two variables that is set, joined by ", ".
QByteArray displaysNamed() {
    QByteArray named;
    // Example: DISPLAY=":0" with WAYLAND_DISPLAY unset gives "DISPLAY=:0"; both set gives
    // "DISPLAY=:0, WAYLAND_DISPLAY=" and its value; neither set gives an empty array.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        if (!named.isEmpty())
            named += ", ";
        named += name + QByteArray("=") + value;
    }
    return named;
}

} // namespace

// qInstallMessageHandler returns the handler it replaces; keeping it lets the destructor put it
// back.
PlatformStart::PlatformStart() : previous_(qInstallMessageHandler(holdBack)) {}

PlatformStart::~PlatformStart() {
    // The old handler goes back before the replay, so qt_message_output hands each held message to
    // it and not to holdBack again; std::exchange leaves the shared list empty.
    qInstallMessageHandler(previous_);
    for (const HeldMessage& held : std::exchange(heldMessages(), {})) {
        // The context is rebuilt over the held copies, which live until the end of this iteration,
        // longer than the call that uses them.
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}

QByteArray PlatformStart::failureLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray displays = displaysNamed();
    // A platform named in QT_QPA_PLATFORM that starts with neither "xcb" nor "wayland" is blamed
    // itself. Otherwise the display is blamed. Example: QT_QPA_PLATFORM unset and DISPLAY=":1"
    // gives "quelta: cannot open the window: the display DISPLAY=:1 does not answer".
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return "quelta: cannot open the window: the platform " + platform + " does not start";
    if (displays.isEmpty())
        return "quelta: cannot open the window: the display does not answer";
    return "quelta: cannot open the window: the display " + displays + " does not answer";
}
