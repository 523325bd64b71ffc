// SPDX-License-Identifier: MIT
// Correcting Quelta from the window: «Научить другому ответу…», «Не отвечай так», and the undo
// of each change, by its menu item or Ctrl+Z.
#include "ConversationMenuFixture.h"
#include "app/TeachDialog.h"
#include "store/BaseFiles.h"
#include "store/Cp1251.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace quelta::apptest {
namespace {

class CorrectionWindowTest : public ConversationMenuFixture {
protected:
    // The bytes of every phrase file.
    std::map<std::string, std::string> files() const {
        // Keying the bytes by file name gives a sorted map, so one equality check between two
        // snapshots covers every phrase file at once and fails on any byte that differs in any of
        // them.
        std::map<std::string, std::string> bytes;
        // Only the files named in store::baseFileNames are captured, so a change to any other file
        // would go unseen by the before/after comparisons.
        for (std::string_view name : store::baseFileNames)
            bytes[std::string(name)] = test::readFile(base.file(name));
        return bytes;
    }
    // Writes every phrase file as the program writes it, so that its bytes can come back.
    void writeAsTheProgramDoes() {
        // writeBaseFile writes plain text, which need not match the program's own output byte for
        // byte. Tests that compare bytes after an undo call this before taking their snapshot, so
        // that a correct restore compares equal.
        for (std::string_view name : store::baseFileNames)
            base.write(name, base.read(name));
    }
    // The key goes to the input line. It reaches the window's undo only while the window is active
    // and the line is empty; with text in the line, the line's own undo takes it.
    void pressUndo() { QTest::keyClick(form->Edit1, Qt::Key_Z, Qt::ControlModifier); }
};

TEST_F(CorrectionWindowTest, taughtAnswer_isWhatTheNextSayingOfThePhraseGets) {
    say(QStringLiteral("как дела"), {1, 0});
    answer = QStringLiteral("Лучше всех!");

    // Index 0 is the first line of the view, the user's "Как дела.", so the taught key comes from
    // that line.
    chooseFromMenu(0, "TeachAction");

    EXPECT_EQ(askedFor, QStringList({QStringLiteral("Как дела.")}));
    EXPECT_EQ(readBaseFile("Words.Dat"),
              QStringList({QStringLiteral("База знаний"), QStringLiteral("ПРИВЕТ^Здравствуй!;"),
                           QStringLiteral("КАК ДЕЛА^Лучше всех!;")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Научить другому ответу"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Теперь на «Как дела.» ответ — «Лучше всех!» "
                                            "(Words.Dat, строка 3, ключ «КАК ДЕЛА»)."));
    EXPECT_EQ(menu->undoAction()->text(), QStringLiteral("Отменить: научить «Как дела.»"));
    EXPECT_EQ(form->statusPanel(1)->text(),
              QStringLiteral("Загружено фраз выученных программой: 2"));

    say(QStringLiteral("привет"), {1, 0}); // said at once again, it would be a repeat
    // The question mark does not keep the phrase from matching the new key КАК ДЕЛА, and the
    // second draw picks its only answer.
    say(QStringLiteral("Как дела?"), {1, 0});
    EXPECT_EQ(viewLines().back().text, QStringLiteral("Лучше всех!"));
    EXPECT_TRUE(errors.empty());
}

// The answer is left unset, so the dialog is cancelled after being asked once. No file may change,
// no box appears and nothing is offered for undo.
TEST_F(CorrectionWindowTest, teachCancelled_changesNothing) {
    say(QStringLiteral("как дела"), {1, 0});
    const auto before = files();
    chooseFromMenu(0, "TeachAction");
    EXPECT_EQ(askedFor.size(), 1);
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(menu->undoAction()->isEnabled());
}

// In Words.Dat '^' splits the key from the answers and ';' ends each answer, as in
// "ПРИВЕТ^Здравствуй!;". A phrase holding either sign would break that line, so the teach is
// refused with a box and no file changes.
TEST_F(CorrectionWindowTest, phraseThatCannotBeAKey_isNotTaught) {
    say(QStringLiteral("а;б"), {1, 0});
    const auto before = files();
    answer = QStringLiteral("Ответ.");
    chooseFromMenu(0, "TeachAction");
    EXPECT_EQ(files(), before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Фраза со знаком «^» или «;» не может стать ключом "
                                            "Words.Dat. Ничего не изменено."));
}

TEST_F(CorrectionWindowTest, dontAnswerSo_removesExactlyTheAnswerShown) {
    writeBaseFile("Words.Dat", {"База знаний", "ПРИВЕТ^Здравствуй!;Салют!;Здравствуй!;"});
    say(QStringLiteral("привет"), {1, 2}); // the third answer

    chooseFromMenu(1, "DropAction");

    EXPECT_EQ(
        readBaseFile("Words.Dat"),
        QStringList({QStringLiteral("База знаний"), QStringLiteral("ПРИВЕТ^Здравствуй!;Салют!;")}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Не отвечай так"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Убран ответ «Здравствуй!» записи с ключом «ПРИВЕТ» "
                                            "(Words.Dat, строка 2)."));
}

TEST_F(CorrectionWindowTest, dontAnswerSo_neverTakesAStockListsLastLine) {
    writeBaseFile("Povtor.Dat", {"Ты повторяешься."});
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("привет"), {0});
    const auto before = files();

    chooseFromMenu(3, "DropAction");

    EXPECT_EQ(files(), before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("«Ты повторяешься.» — последняя строка Povtor.Dat, а "
                                            "без неё этой части разговора неоткуда взять ответ. "
                                            "Ничего не изменено."));
    EXPECT_FALSE(menu->undoAction()->isEnabled());
}

// One change made from the menu, and the undo item that names it.
struct ChangeCase {
    const char* name;
    int line;
    const char* action;
    QString undoCaption;
};

class UndoTable : public CorrectionWindowTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(UndoTable, ctrlZ_restoresEveryFileByteForByte) {
    writeBaseFile("Words.Dat", {"База знаний", "ПРИВЕТ^Здравствуй!;Салют!;"});
    writeBaseFile("W2.Dat", {"Понятно.", "Ясно."});
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 1}); // learned: filed, a key, an answer
    writeAsTheProgramDoes();
    const auto before = files();
    answer = QStringLiteral("Отлично.");

    chooseFromMenu(GetParam().line, GetParam().action);
    // If the change touched no file, the equality after undo would prove nothing, so the test
    // stops here.
    ASSERT_NE(files(), before);
    EXPECT_EQ(menu->undoAction()->text(), GetParam().undoCaption);

    // The window must be active for Ctrl+Z to reach its shortcut. The input line is empty after
    // say, so the key undoes the change rather than any typing.
    showActive();
    pressUndo();

    EXPECT_EQ(files(), before);
    ASSERT_EQ(boxes.size(), 2u);
    // boxes[0] comes from the change and boxes[1] from the undo. For "Отменить: забыть «Как
    // поживаешь.»" the expected text is "Отменено: забыть «Как поживаешь.».", the caption without
    // its prefix plus a full stop.
    EXPECT_EQ(boxes[1].text, QStringLiteral("Отменено: ") +
                                 GetParam().undoCaption.mid(QStringLiteral("Отменить: ").size()) +
                                 QStringLiteral("."));
    // Only one change was made, so after one undo nothing is left to undo.
    EXPECT_FALSE(menu->undoAction()->isEnabled());
    EXPECT_TRUE(errors.empty());
}

// The last argument names each instance after the case's name field, e.g.
// EachChange/UndoTable.ctrlZ_restoresEveryFileByteForByte/forget.
INSTANTIATE_TEST_SUITE_P(
    EachChange, UndoTable,
    testing::Values(ChangeCase{"forget", 2, "ForgetAction",
                               QStringLiteral("Отменить: забыть «Как поживаешь.»")},
                    ChangeCase{"teach", 0, "TeachAction",
                               QStringLiteral("Отменить: научить «Привет.»")},
                    ChangeCase{"dontAnswerSo", 1, "DropAction",
                               QStringLiteral("Отменить: не отвечать «Здравствуй!»")}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(CorrectionWindowTest, undoMenuItem_undoesTheLatestChangeFirst) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    writeAsTheProgramDoes();
    const auto before = files();
    chooseFromMenu(2, "ForgetAction");
    answer = QStringLiteral("Хай!");
    chooseFromMenu(0, "TeachAction");

    chooseFromMenu(0, "UndoAction");
    EXPECT_EQ(menu->undoAction()->text(), QStringLiteral("Отменить: забыть «Как поживаешь.»"));
    chooseFromMenu(0, "UndoAction");
    EXPECT_EQ(files(), before);
    // The status bar counts the records the undo brought back.
    EXPECT_EQ(form->statusPanel(1)->text(),
              QStringLiteral("Загружено фраз выученных программой: %1")
                  .arg(readBaseFile("Words.Dat").size() - 1));
}

TEST_F(CorrectionWindowTest, undoAfterAnotherProgramChangedThoseLines_isRefused) {
    say(QStringLiteral("привет"), {1, 0});
    answer = QStringLiteral("Хай!");
    chooseFromMenu(0, "TeachAction");
    ASSERT_EQ(readBaseFile("Words.Dat")[1], QStringLiteral("ПРИВЕТ^Хай!;"));
    // Another program gives the taught record one more answer meanwhile.
    writeBaseFile("Words.Dat", {"База знаний", "ПРИВЕТ^Хай!;Йо!;"});
    const auto changed = files();

    chooseFromMenu(0, "UndoAction");

    EXPECT_EQ(files(), changed);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Отменить нельзя: строку 2 файла Words.Dat с тех пор "
                                            "изменила другая программа. Ничего не изменено."));
    EXPECT_FALSE(menu->undoAction()->isEnabled());
}

// Forgetting "Как поживаешь." removes it from W2.Dat and its record from Words.Dat. The other
// program then rewrites W2.Dat. The undo puts the phrase back at its old index 1 and pushes the
// foreign line down. Words.Dat again has its header and two records.
TEST_F(CorrectionWindowTest, undoAfterAnotherProgramLearnedElsewhere_restoresAtTheOldPlace) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    chooseFromMenu(2, "ForgetAction");
    // Another program files a phrase of its own meanwhile.
    writeBaseFile("W2.Dat", {"Понятно.", "Как поживаешь?"});

    chooseFromMenu(0, "UndoAction");

    EXPECT_EQ(readBaseFile("W2.Dat"),
              QStringList({QStringLiteral("Понятно."), QStringLiteral("Как поживаешь."),
                           QStringLiteral("Как поживаешь?")}));
    EXPECT_EQ(readBaseFile("Words.Dat").size(), 3);
}

// While the input line holds "ab", Ctrl+Z goes to the line's own undo. The phrase files stay as
// the forget left them, and the forget is still waiting to be undone.
TEST_F(CorrectionWindowTest, ctrlZWhileTheInputLineHoldsText_undoesTheTypingOnly) {
    say(QStringLiteral("привет"), {1, 0});
    say(QStringLiteral("как поживаешь"), {1, 0});
    chooseFromMenu(2, "ForgetAction");
    const auto forgotten = files();
    showActive();
    type(QStringLiteral("ab"));

    pressUndo();

    EXPECT_EQ(files(), forgotten);
    EXPECT_NE(form->Edit1->text(), QStringLiteral("ab"));
    EXPECT_TRUE(menu->undoAction()->isEnabled());
}

// The dialog is built on its own, without the menu. Its answer line drops what Windows-1251 lacks:
// the CJK characters and the emoji go, while ё, ж and € stay.
TEST_F(CorrectionWindowTest, teachDialog_keepsTheInputLinesRules_andWantsAnAnswer) {
    TeachDialog dialog(QStringLiteral("Как дела?"), form.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Научить другому ответу"));
    EXPECT_FALSE(dialog.teachButton->isEnabled());
    EXPECT_EQ(dialog.teachButton->text(), QStringLiteral("Научить"));

    pressKeys(dialog.answerLine, QStringLiteral("ёж€中😀 ok"));
    EXPECT_EQ(dialog.answer(), QStringLiteral("ёж€ ok"));
    EXPECT_TRUE(dialog.teachButton->isEnabled());

    // The key is appended, so the answer is now "ёж€ ok;". The ';' would end an answer inside
    // Words.Dat, so Teach is disabled and the hint is shown.
    pressKeys(dialog.answerLine, QStringLiteral(";"));
    EXPECT_FALSE(dialog.teachButton->isEnabled());
    EXPECT_FALSE(dialog.hint->isHidden());

    // A 300-character answer is cut to 255, the same limit the input line keeps, and stays
    // teachable. An answer of spaces alone counts as no answer.
    dialog.answerLine->setText(QString(300, u'я'));
    EXPECT_EQ(dialog.answer().size(), 255);
    EXPECT_TRUE(dialog.teachButton->isEnabled());
    dialog.answerLine->setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog.teachButton->isEnabled());
}

} // namespace
} // namespace quelta::apptest
