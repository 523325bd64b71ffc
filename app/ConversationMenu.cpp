// SPDX-License-Identifier: MIT
#include "ConversationMenu.h"

#include "TextEdge.h"
#include "Unit1.h"
#include "engine/ConversationLines.h"
#include "engine/Forget.h"
#include "engine/ReplyExplanation.h"
#include "engine/StageRules.h"
#include "store/BaseLock.h"

#include <QMenu>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>

using quelta::edge::fromCp1251;
namespace engine = quelta::engine;

const QString ConversationMenu::whyCaption = QStringLiteral("Почему такой ответ?");
const QString ConversationMenu::forgetCaption = QStringLiteral("Забыть эту фразу");

namespace {

// A long list is cut to its first lines in the box.
constexpr int repliesShown = 10;

QString inQuotes(const std::string& cp1251) {
    return QStringLiteral("«") + fromCp1251(cp1251) + QStringLiteral("»");
}

QString headline(const engine::ReplySource& source) {
    const QString file = QString::fromStdString(source.file);
    switch (source.stage) {
    case engine::ReplyStage::InsultFilter:
        return QStringLiteral("Найдено грубое слово %1, ответ из %2.")
            .arg(inQuotes(source.found), file);
    case engine::ReplyStage::LongPhrase:
        return QStringLiteral("Фраза длиной 110 знаков и больше: с вероятностью %1 из %2 ответ "
                              "из %3.")
            .arg(engine::longPhraseChances)
            .arg(engine::replyChoiceSides)
            .arg(file);
    case engine::ReplyStage::KnowledgeBase:
        return QStringLiteral("Ответ из %1, строка %2, ключ %3.")
            .arg(file)
            .arg(source.lineNumber)
            .arg(inQuotes(source.found));
    case engine::ReplyStage::Fallback:
        break;
    }
    return QStringLiteral("Ни один ключ Words.Dat не найден: ответ из списка %1.").arg(file);
}

QString explanationText(const engine::ReplyExplanation& explanation) {
    QString text = QStringLiteral("Ответ на %1 сейчас:").arg(inQuotes(explanation.UserPhrase));
    for (std::size_t i = 0; i < explanation.sources.size(); ++i) {
        const engine::ReplySource& source = explanation.sources[i];
        text += QStringLiteral("\n\n");
        if (i > 0)
            text += QStringLiteral("Иначе (%1 из %2): ")
                        .arg(engine::replyChoiceSides - engine::longPhraseChances)
                        .arg(engine::replyChoiceSides);
        text += headline(source) + QStringLiteral("\nВозможные ответы:");
        const int count = static_cast<int>(source.replies.size());
        for (int r = 0; r < count && r < repliesShown; ++r)
            text +=
                QStringLiteral("\n— ") + fromCp1251(source.replies[static_cast<std::size_t>(r)]);
        if (count > repliesShown)
            text += QStringLiteral("\n… и ещё %1").arg(count - repliesShown);
    }
    return text;
}

QString removalText(const engine::ForgottenItem& item) {
    const QString where = QStringLiteral("%1, строка %2: ")
                              .arg(QString::fromStdString(item.file))
                              .arg(item.lineNumber);
    switch (item.kind) {
    case engine::ForgottenItem::Kind::Record:
        return where + QStringLiteral("запись с ключом ") + inQuotes(item.text);
    case engine::ForgottenItem::Kind::Answer:
        return where + QStringLiteral("ответ ") + inQuotes(item.text) + QStringLiteral(" ключа ") +
               inQuotes(item.key);
    case engine::ForgottenItem::Kind::ListLine:
        break;
    }
    return where + QStringLiteral("строка ") + inQuotes(item.text);
}

} // namespace

ConversationMenu::ConversationMenu(TForm1& form, Guard guard)
    : QObject(&form), form_(form), guard_(std::move(guard)) {
    setObjectName(QStringLiteral("ConversationMenu"));
    showBox = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &form_);
        box.setObjectName(QStringLiteral("ConversationBox"));
        box.exec();
    };
    confirm = [this](const QString& question) {
        return QMessageBox::question(&form_, TForm1::applicationTitle, question) ==
               QMessageBox::Yes;
    };
    form_.RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form_.RichEdit1, &QWidget::customContextMenuRequested, this, &ConversationMenu::popUp);
}

void ConversationMenu::popUp(const QPoint& position) {
    const int line = form_.RichEdit1->cursorForPosition(position).blockNumber();
    QMenu* menu = menuForLine(line);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(form_.RichEdit1->viewport()->mapToGlobal(position));
}

QMenu* ConversationMenu::menuForLine(int line) {
    const engine::Dialogue& dialogue = form_.dialogue();
    auto* menu = new QMenu(form_.RichEdit1);
    menu->setObjectName(QStringLiteral("ConversationMenuPopup"));
    menu->setFont(form_.font()); // the face of the window's own menus
    QAction* why = menu->addAction(whyCaption, this, [this, line] { explainLine(line); });
    why->setObjectName(QStringLiteral("WhyAction"));
    why->setEnabled(engine::phraseLineOf(dialogue.RichEdit1, dialogue.RichEdit4, line).has_value());
    QAction* forget = menu->addAction(forgetCaption, this, [this, line] { forgetLine(line); });
    forget->setObjectName(QStringLiteral("ForgetAction"));
    forget->setEnabled(line >= 0 && line < dialogue.RichEdit1.count() &&
                       !dialogue.RichEdit1.line(line).empty());
    return menu;
}

void ConversationMenu::explainLine(int line) {
    guard_([this, line] {
        const engine::Dialogue& dialogue = form_.dialogue();
        const auto phraseLine = engine::phraseLineOf(dialogue.RichEdit1, dialogue.RichEdit4, line);
        if (phraseLine)
            explainPhrase(dialogue.RichEdit1.line(*phraseLine));
    });
}

void ConversationMenu::explainPhrase(const std::string& phrase) {
    const std::filesystem::path& workDir = form_.dialogue().workDir();
    const engine::ReplyExplanation explanation = [&] {
        const quelta::store::BaseLock lock(workDir, quelta::store::LockMode::Shared);
        return engine::explainReply(workDir, phrase);
    }();
    showBox(whyCaption, explanationText(explanation));
}

void ConversationMenu::forgetLine(int line) {
    guard_([this, line] {
        // A copy: the view may change while the question is open.
        const std::string phrase = form_.dialogue().RichEdit1.line(line);
        if (phrase.empty() ||
            !confirm(QStringLiteral("Забыть всё, что выучено из фразы %1?").arg(inQuotes(phrase))))
            return;
        forgetPhrase(phrase);
    });
}

void ConversationMenu::forgetPhrase(const std::string& phrase) {
    const std::filesystem::path& workDir = form_.dialogue().workDir();
    // Held from reading what is to go to the last save, and let go before a box is shown.
    const engine::ForgetPlan plan = [&] {
        const quelta::store::BaseLock lock(workDir, quelta::store::LockMode::Exclusive);
        engine::ForgetPlan found = engine::planForget(workDir, phrase);
        if (!found.items.empty())
            engine::carryOutForget(workDir, found);
        return found;
    }();
    if (plan.items.empty()) {
        showBox(forgetCaption,
                QStringLiteral("Из фразы %1 ничего не выучено.").arg(inQuotes(plan.UserPhrase)));
        return;
    }
    QString text = QStringLiteral("Забыто:");
    for (const engine::ForgottenItem& item : plan.items)
        text += QStringLiteral("\n— ") + removalText(item);
    showBox(forgetCaption, text);
}
