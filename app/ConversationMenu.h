// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>

class QMenu;
class TForm1;

// The context menu of the conversation view, for the line under the pointer: «Почему такой
// ответ?» shows how the reply to that exchange's phrase comes about, and «Забыть эту фразу»
// asks once and then removes everything learned from the line's own text. Both run through the
// window's guard, so a failing phrase file shows the error box.
class ConversationMenu : public QObject {
    Q_OBJECT

public:
    // Runs one piece of work, showing any failure in the window's error box.
    using Guard = std::function<void(const std::function<void()>& work)>;

    ConversationMenu(TForm1& form, Guard guard);

    // The menu for view line `line` (from 0), owned by the caller.
    QMenu* menuForLine(int line);

    // «Почему такой ответ?» and «Забыть эту фразу» for view line `line`.
    void explainLine(int line);
    void forgetLine(int line);

    // How the answers reach the user; message boxes by default.
    std::function<void(const QString& title, const QString& text)> showBox;
    std::function<bool(const QString& question)> confirm;

    static const QString whyCaption;
    static const QString forgetCaption;

private:
    void popUp(const QPoint& position);
    // The work over the Base: reads it, or reads and rewrites it.
    void explainPhrase(const std::string& phrase);
    void forgetPhrase(const std::string& phrase);

    TForm1& form_;
    Guard guard_;
};
