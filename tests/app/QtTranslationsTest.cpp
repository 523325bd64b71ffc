// SPDX-License-Identifier: MIT
// Qt's own texts in the window speak Russian, as the window's own do.
#include "app/QtTranslations.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A button's or an action's text as it reads, without the "&" that marks its shortcut key.
std::string shown(QString text) {
    return text.remove(QLatin1Char('&')).toStdString();
}

TEST(QtTranslations, messageBoxButtons_readInRussian) {
    ASSERT_TRUE(installRussianQtTranslations()) << "qtbase_ru.qm is not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Квелта"), QStringLiteral("Забыть?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(shown(box.button(QMessageBox::Yes)->text()), "Да");
    EXPECT_EQ(shown(box.button(QMessageBox::No)->text()), "Нет");
    EXPECT_EQ(shown(box.button(QMessageBox::Cancel)->text()), "Отмена");
}

TEST(QtTranslations, inputLinesContextMenu_readsInRussian) {
    ASSERT_TRUE(installRussianQtTranslations()) << "qtbase_ru.qm is not installed";
    QLineEdit line;
    const std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << QString::fromStdString(shown(action->text())).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Копировать"))) << texts.join(u", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Вставить"))) << texts.join(u", ").toStdString();
}

} // namespace
