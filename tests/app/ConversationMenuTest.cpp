// SPDX-License-Identifier: MIT
#include "app/ConversationMenu.h"

#include "FormFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace quelta::apptest {
namespace {

// The window with the context menu's boxes recorded instead of shown.
class ConversationMenuTest : public FormFixture {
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
    }

    // Right-clicks view line `line` as the user would and chooses `actionName` in the menu.
    void chooseFromMenu(int line, const char* actionName) {
        QTextEdit* view = form->RichEdit1;
        QTextCursor cursor(view->document()->findBlockByNumber(line));
        const QPoint position = view->cursorRect(cursor).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                view->viewport()->mapToGlobal(position));
        QApplication::sendEvent(view->viewport(), &event);
        auto* popup = view->findChild<QMenu*>(QStringLiteral("ConversationMenuPopup"));
        ASSERT_NE(popup, nullptr);
        auto* action = popup->findChild<QAction*>(QString::fromLatin1(actionName));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        popup->close();
        delete popup;
    }

    ConversationMenu* menu = nullptr;
    std::vector<ShownError> boxes;
    QStringList questions;
    bool answerYes = true;
};

TEST_F(ConversationMenuTest, whyOnAReply_explainsTheRecordOfItsPhrase) {
    say(QStringLiteral("привет"), {1, 0});

    chooseFromMenu(1, "WhyAction");

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Почему такой ответ?"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Ответ на «Привет.» сейчас:\n\n"
                                            "Ответ из Words.Dat, строка 2, ключ «ПРИВЕТ».\n"
                                            "Возможные ответы:\n— Здравствуй!"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(readBaseFile("Words.Dat"),
              QStringList({QStringLiteral("База знаний"), QStringLiteral("ПРИВЕТ^Здравствуй!;")}));
}

TEST_F(ConversationMenuTest, whyOnAPhrase_namesTheFallbackList) {
    say(QStringLiteral("что нового?"), {1, 0});
    chooseFromMenu(0, "WhyAction");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Ответ на «Что нового?» сейчас:\n\n"
                                            "Ни один ключ Words.Dat не найден: ответ из списка "
                                            "W1.Dat.\nВозможные ответы:\n— Почему?"));
}

TEST_F(ConversationMenuTest, whyOnAnIdleRemark_isNotOffered) {
    say(QStringLiteral("привет"), {1, 0});
    form->dialogue().RichEdit1.append("Ты здесь?");
    QMenu* popup = menu->menuForLine(2);
    EXPECT_FALSE(popup->findChild<QAction*>(QStringLiteral("WhyAction"))->isEnabled());
    EXPECT_TRUE(popup->findChild<QAction*>(QStringLiteral("ForgetAction"))->isEnabled());
    delete popup;
}

TEST_F(ConversationMenuTest, forget_asksOnce_thenRemovesWhatThePhraseTaught) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    ASSERT_EQ(readBaseFile("W2.Dat"),
              QStringList({QStringLiteral("Понятно."), QStringLiteral("Как поживаешь.")}));
    ASSERT_EQ(readBaseFile("Words.Dat").size(), 3);

    chooseFromMenu(2, "ForgetAction");

    EXPECT_EQ(questions,
              QStringList({QStringLiteral("Забыть всё, что выучено из фразы «Как поживаешь.»?")}));
    EXPECT_EQ(readBaseFile("Words.Dat"),
              QStringList({QStringLiteral("База знаний"), QStringLiteral("ПРИВЕТ^Здравствуй!;")}));
    EXPECT_EQ(readBaseFile("W2.Dat"), QStringList({QStringLiteral("Понятно.")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Забыто:\n— Words.Dat, строка 3: запись с ключом «КАК ПОЖИВАЕШЬ.»\n"
                             "— W2.Dat, строка 2: строка «Как поживаешь.»"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ConversationMenuTest, forgetDeclined_changesNothing) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    const QStringList words = readBaseFile("Words.Dat");
    answerYes = false;

    chooseFromMenu(2, "ForgetAction");

    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(readBaseFile("Words.Dat"), words);
    EXPECT_EQ(readBaseFile("W2.Dat").size(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConversationMenuTest, failingPhraseFile_showsTheErrorBox) {
    say(QStringLiteral("привет"), {1, 0});
    removeBaseFile("W2.Dat");

    chooseFromMenu(0, "ForgetAction");

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, TForm1::applicationTitle);
    EXPECT_EQ(errors[0].text, QStringLiteral("Cannot open file Base/W2.Dat."));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readBaseFile("Words.Dat").size(), 2);
}

} // namespace
} // namespace quelta::apptest
