// SPDX-License-Identifier: MIT
// «Почему такой ответ?» tells what gave the reply shown, each line offers only what fits it,
// and «Забыть эту фразу» asks, showing what will go, before it forgets.
#include "ConversationMenuFixture.h"

#include <QMessageBox>
#include <QPushButton>

namespace quelta::apptest {
namespace {

using ConversationMenuTest = ConversationMenuFixture;

// A phrase said after a first exchange, the draws it takes, the view line asked about, and the
// box that explains the reply.
struct WhyCase {
    const char* name;
    QString phrase;
    std::vector<int> draws;
    int line;
    QString text;
};

// The files are written in the constructor, which gtest runs before SetUp, so they are in place
// before the fixture's SetUp.
class WhyTable : public ConversationMenuFixture, public testing::WithParamInterface<WhyCase> {
protected:
    WhyTable() {
        writeBaseFile("Words.Dat", {"База знаний", "ЖДУ^", "ПРИВЕТ^Здравствуй!;Салют!;"});
        writeBaseFile("Povtor.Dat", {"Опять?", "Ты повторяешься."});
        writeBaseFile("X.Dat", {"Не груби.", "Фу."});
        writeBaseFile("BigString.Dat", {"Длинно.", "Ого, как длинно."});
        writeBaseFile("W2.Dat", {"Понятно.", "Ясно."});
    }
};

// Six letters and 110 exclamation marks, 116 characters in all, which passes the 110 the box text
// names.
const QString longPhrase = QStringLiteral("привет") + QString(110, u'!');

TEST_P(WhyTable, why_namesTheSourceThatGaveTheReplyShown) {
    say(QStringLiteral("привет"), {1, 0});
    say(GetParam().phrase, GetParam().draws);

    chooseFromMenu(GetParam().line, "WhyAction");

    // Exactly one explanation box, and no error box alongside it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Почему такой ответ?"));
    EXPECT_EQ(boxes[0].text, GetParam().text);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachStage, WhyTable,
    testing::Values(
        // Asked on the reply, or on the phrase it answered: the same.
        WhyCase{"recordOnTheReply",
                QStringLiteral("привет всем"),
                {1, 1},
                3,
                QStringLiteral("Ответ «Салют!» на «Привет всем.».\n\nОтвет из Words.Dat, строка 3: "
                               "запись с ключом «ПРИВЕТ», её ответ номер 2.")},
        WhyCase{"recordOnThePhrase",
                QStringLiteral("привет всем"),
                {1, 1},
                2,
                QStringLiteral("Ответ «Салют!» на «Привет всем.».\n\nОтвет из Words.Dat, строка 3: "
                               "запись с ключом «ПРИВЕТ», её ответ номер 2.")},
        // The phrase's record would answer it now; the reply shown came from the repeat list.
        WhyCase{"repeat",
                QStringLiteral("Привет."),
                {1},
                3,
                QStringLiteral("Ответ «Ты повторяешься.» на «Привет.».\n\nФраза повторила "
                               "предыдущую: ответ на повтор из Povtor.Dat, строка 2.")},
        WhyCase{"insult",
                QStringLiteral("привет, дура"),
                {1},
                3,
                QStringLiteral("Ответ «Фу.» на «Привет, дура.».\n\nНайдено грубое слово «ДУРА»: "
                               "ответ на грубость из X.Dat, строка 2.")},
        WhyCase{"longPhrase",
                longPhrase,
                {0, 1},
                3,
                QStringLiteral("Ответ «Ого, как длинно.» на «Привет") + QString(110, u'!') +
                    QStringLiteral("».\n\nФраза длиной 110 знаков и больше, и выпал ответ на "
                                   "длинную фразу (4 шанса из 6): он из BigString.Dat, строка 2.")},
        WhyCase{"fallback",
                QStringLiteral("хм"),
                {1, 1},
                3,
                QStringLiteral("Ответ «Ясно.» на «Хм.».\n\nНи один ключ Words.Dat не найден: "
                               "ответ из списка W2.Dat, строка 2.")}),
    [](const testing::TestParamInfo<WhyCase>& info) { return std::string(info.param.name); });

TEST_F(ConversationMenuTest, whyOnAnIdleRemark_namesTheLineOfPauseDat) {
    writeBaseFile("Pause.Dat", {"Ты здесь?", "Скучно."});
    form->dialogue().state.IdleTicks = 89;
    random.script({89, 1});
    form->Timer2Timer();
    ASSERT_TRUE(random.allDrawn());

    chooseFromMenu(0, "WhyAction");

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Реплика «Скучно.».\n\nСказано в тишине: реплика из "
                                            "Pause.Dat, строка 2."));
}

// On the phrase line, Why is the first action, followed by Teach and Forget. On the reply line,
// Why is followed by Drop. The text checks index actions() directly, so nothing may be inserted
// before these items.
TEST_F(ConversationMenuTest, phraseLine_offersWhyTeachAndForget_replyLine_whyAndDrop) {
    say(QStringLiteral("привет"), {1, 0});
    std::unique_ptr<QMenu> onPhrase(rightClick(centreOfLine(0)));
    std::unique_ptr<QMenu> onReply(rightClick(centreOfLine(1)));
    ASSERT_NE(onPhrase, nullptr);
    ASSERT_NE(onReply, nullptr);
    EXPECT_EQ(lineActions(onPhrase.get()),
              QStringList({"WhyAction", "TeachAction", "ForgetAction"}));
    EXPECT_EQ(lineActions(onReply.get()), QStringList({"WhyAction", "DropAction"}));
    const QList<QAction*> items = onPhrase->actions();
    EXPECT_EQ(items[1]->text(), QStringLiteral("Научить другому ответу…"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Забыть эту фразу"));
    EXPECT_EQ(onReply->actions()[1]->text(), QStringLiteral("Не отвечай так"));
}

TEST_F(ConversationMenuTest, rightClickBelowTheLastLine_offersNoLineAction) {
    say(QStringLiteral("привет"), {1, 0});
    const QPoint belowLastLine = centreOfLine(1) + QPoint(0, 40);
    EXPECT_EQ(menu->lineAt(belowLastLine), -1);
    std::unique_ptr<QMenu> popup(rightClick(belowLastLine));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(lineActions(popup.get()).isEmpty());
    // Only the undo item, off with nothing to undo.
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_FALSE(popup->actions()[0]->isEnabled());
    EXPECT_EQ(menu->lineAt(centreOfLine(1)), 1);
}

// An empty view has no line under any point, so no line action is offered.
TEST_F(ConversationMenuTest, emptyView_offersNoLineAction) {
    std::unique_ptr<QMenu> popup(rightClick(QPoint(20, 5)));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(lineActions(popup.get()).isEmpty());
}

TEST_F(ConversationMenuTest, forget_asksShowingWhatWillGo_thenRemovesWhatThePhraseTaught) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    ASSERT_EQ(readBaseFile("W2.Dat"),
              QStringList({QStringLiteral("Понятно."), QStringLiteral("Как поживаешь.")}));
    ASSERT_EQ(readBaseFile("Words.Dat").size(), 3);

    chooseFromMenu(2, "ForgetAction");

    EXPECT_EQ(questions,
              QStringList({QStringLiteral("Забыть всё, что выучено из фразы «Как поживаешь.»?\n\n"
                                          "Уйдёт:\n— Words.Dat, строка 3: запись с ключом «КАК "
                                          "ПОЖИВАЕШЬ.»\n— W2.Dat, строка 2: строка «Как "
                                          "поживаешь.»")}));
    EXPECT_EQ(readBaseFile("Words.Dat"),
              QStringList({QStringLiteral("База знаний"), QStringLiteral("ПРИВЕТ^Здравствуй!;")}));
    EXPECT_EQ(readBaseFile("W2.Dat"), QStringList({QStringLiteral("Понятно.")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Забыто:\n— Words.Dat, строка 3: запись с ключом «КАК ПОЖИВАЕШЬ.»\n"
                             "— W2.Dat, строка 2: строка «Как поживаешь.»\n\nВернуть: Отменить: "
                             "забыть «Как поживаешь.» (Ctrl+Z)."));
    EXPECT_TRUE(errors.empty());
}

// The confirmation returns no, so neither file changes, no box is shown and undo stays disabled:
// nothing was done that could be undone.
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
    EXPECT_FALSE(menu->undoAction()->isEnabled());
}

// «привет» was answered by an existing record and taught nothing, so the box says so without
// asking.
TEST_F(ConversationMenuTest, forgetOfAPhraseThatTaughtNothing_saysSoWithoutAsking) {
    say(QStringLiteral("привет"), {1, 0});
    chooseFromMenu(0, "ForgetAction");
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Из фразы «Привет.» ничего не выучено."));
}

// «Нет» is both the default and the escape button, so Enter or Esc declines the forget.
TEST_F(ConversationMenuTest, forgetQuestionBox_saysYesAndNoInRussian_noBeingTheDefault) {
    const auto box = ConversationMenu::questionBox(form.get(), QStringLiteral("Забыть?"));
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Нет"));
    EXPECT_EQ(box->escapeButton(), box->defaultButton());
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
    EXPECT_EQ(box->text(), QStringLiteral("Забыть?"));
}

// With W2.Dat removed, the forget fails to open it. The failure comes as an error box with the
// application's title rather than a menu box, and Words.Dat keeps both its lines.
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
