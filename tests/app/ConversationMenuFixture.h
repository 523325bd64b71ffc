// SPDX-License-Identifier: MIT
#pragma once

#include "FormFixture.h"
#include "app/ConversationMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>

namespace quelta::apptest {

// The window with the context menu's boxes and the teach dialog recorded instead of shown.
class ConversationMenuFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        menu = form->findChild<ConversationMenu*>(QStringLiteral("ConversationMenu"));
        ASSERT_NE(menu, nullptr);
        menu->showBox = [this](const QString& title, const QString& text) {
            boxes.push_back({title, text});
        };
        menu->confirm = [this](const QString& question) {
            questions.push_back(question);
            return answerYes;
        };
        menu->askAnswer = [this](const QString& phrase) -> std::optional<QString> {
            askedFor.push_back(phrase);
            return answer;
        };
    }

    // Right-clicks the view at `position` (of its viewport) as the user would; the menu that
    // opens, owned by the caller.
    QMenu* rightClick(const QPoint& position) {
        QTextEdit* view = form->RichEdit1;
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                view->viewport()->mapToGlobal(position));
        QApplication::sendEvent(view->viewport(), &event);
        auto* popup = view->findChild<QMenu*>(QStringLiteral("ConversationMenuPopup"));
        if (popup)
            popup->setParent(nullptr); // the next right click finds its own
        return popup;
    }
    QPoint centreOfLine(int line) const {
        QTextEdit* view = form->RichEdit1;
        return view->cursorRect(QTextCursor(view->document()->findBlockByNumber(line))).center();
    }
    // The object names of the menu's enabled line actions, in order.
    static QStringList lineActions(const QMenu* popup) {
        QStringList names;
        for (const QAction* action : popup->actions())
            if (!action->isSeparator() && action->objectName() != QStringLiteral("UndoAction"))
                names.append(action->objectName());
        return names;
    }

    // Right-clicks view line `line` and chooses `actionName` in the menu.
    void chooseFromMenu(int line, const char* actionName) {
        std::unique_ptr<QMenu> popup(rightClick(centreOfLine(line)));
        ASSERT_NE(popup, nullptr);
        auto* action = popup->findChild<QAction*>(QString::fromLatin1(actionName));
        if (!action) // a shared action, such as undo, is not the popup's child
            for (QAction* item : popup->actions())
                if (item->objectName() == QString::fromLatin1(actionName))
                    action = item;
        ASSERT_NE(action, nullptr) << actionName;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        popup->close();
    }

    ConversationMenu* menu = nullptr;
    std::vector<ShownError> boxes;
    QStringList questions;
    bool answerYes = true;
    QStringList askedFor;
    std::optional<QString> answer;
};

} // namespace quelta::apptest
