// SPDX-License-Identifier: MIT
#pragma once

#include "engine/ChangeHistory.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLineEdit;
class QMenu;
class QMessageBox;
class TForm1;

// The context menu of the conversation view, for the line under the pointer. On a phrase of the
// user: «Почему такой ответ?» (where its reply came from), «Научить другому ответу…» and
// «Забыть эту фразу». On a line of Quelta's: «Почему такой ответ?» and «Не отвечай так», which
// takes that reply out of the record or list it came from. Below them, always, the undo of the
// latest change made here, named after it, also on Ctrl+Z (in the input line only while it is
// empty, so that its own undo keeps the key while it holds text). Everything runs through the
// window's guard, so a failing phrase file shows the error box.
class ConversationMenu : public QObject {
    Q_OBJECT

public:
    // Runs one piece of work, showing any failure in the window's error box.
    using Guard = std::function<void(const std::function<void()>& work)>;

    ConversationMenu(TForm1& form, Guard guard);

    // The line (from 0) of the view under `position`, a point of its viewport; -1 outside any
    // line, below the last one too.
    int lineAt(const QPoint& position) const;
    // The menu for view line `line` (-1: outside any line), owned by the caller.
    QMenu* menuForLine(int line);

    // The menu's actions for view line `line`.
    void explainLine(int line);
    void teachLine(int line);
    void dropLine(int line);
    void forgetLine(int line);
    // Undoes the latest change made from the menu.
    void undo();

    QAction* undoAction() const { return undo_; }
    const quelta::engine::ChangeHistory& history() const { return history_; }

    // How the menu talks with the user; message boxes and the teach dialog by default.
    std::function<void(const QString& title, const QString& text)> showBox;
    std::function<bool(const QString& question)> confirm;
    // The answer to teach for a phrase, or nothing when the user cancelled.
    std::function<std::optional<QString>(const QString& phrase)> askAnswer;

    // The box that asks before forgetting: «Да» and «Нет», «Нет» the default and Escape.
    static std::unique_ptr<QMessageBox> questionBox(QWidget* parent, const QString& question);

    static const QString whyCaption;
    static const QString teachCaption;
    static const QString dropCaption;
    static const QString forgetCaption;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void popUp(const QPoint& position);
    void addLineAction(QMenu* menu, const char* objectName, const QString& caption,
                       void (ConversationMenu::*work)(int), int line);
    void record(quelta::engine::LearnedChange change);
    void followHistory();
    void forgetPhrase(const std::string& phrase);

    TForm1& form_;
    Guard guard_;
    quelta::engine::ChangeHistory history_;
    QAction* undo_ = nullptr;
    QLineEdit* inputLine_ = nullptr;
};
