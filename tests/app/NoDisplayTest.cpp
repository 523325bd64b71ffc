// SPDX-License-Identifier: MIT
// The window program started where it cannot open a window says so in one line and exits with
// status 1, whether no display is named or the one named does not answer.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// A display number that no X server here serves: no socket and no lock file of it.
QByteArray silentDisplay() {
    for (int number = 90; number < 1000; ++number) {
        const QString n = QString::number(number);
        if (!QFile::exists("/tmp/.X11-unix/X" + n) && !QFile::exists("/tmp/.X" + n + "-lock"))
            return ":" + n.toLatin1();
    }
    return {};
}

struct ProgramRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the window program with the desktop platform (as a user's session does) and `display`.
ProgramRun runWindowProgram(const QString& variable, const QByteArray& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    if (!variable.isEmpty())
        environment.insert(variable, QString::fromLatin1(display));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(QUELTA_APP_EXE, {});
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

TEST(NoDisplay, displayThatDoesNotAnswer_isOneLineAndStatusOne) {
    const QByteArray display = silentDisplay();
    ASSERT_FALSE(display.isEmpty());
    const ProgramRun run = runWindowProgram("DISPLAY", display);
    EXPECT_EQ(run.status, 1) << run.err.constData();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quelta: cannot open the window: the display DISPLAY=" + display +
                           " does not answer\n");
}

TEST(NoDisplay, noDisplayNamed_isOneLineAndStatusOne) {
    const ProgramRun run = runWindowProgram({}, {});
    EXPECT_EQ(run.status, 1) << run.err.constData();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quelta: no display to open the window on (neither DISPLAY nor "
                       "WAYLAND_DISPLAY is set)\n");
}

} // namespace
