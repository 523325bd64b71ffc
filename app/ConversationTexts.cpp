// SPDX-License-Identifier: MIT
#include "ConversationTexts.h"

#include "TextEdge.h"
#include "engine/StageRules.h"

#include <QStringList>

#include <algorithm>

namespace quelta::conversation {

namespace engine = quelta::engine;
using quelta::edge::fromCp1251;

// Only the text between the guillemets is converted; the guillemets themselves are added as
// Unicode.
QString inQuotes(const std::string& cp1251) {
    return QStringLiteral("«") + fromCp1251(cp1251) + QStringLiteral("»");
}

namespace {

// The file name is taken as it is from std::string, not through the Windows-1251 conversion used
// for phrases.
QString fileLine(const engine::ReplyOrigin& origin) {
    const QString file = QString::fromStdString(origin.file);
    if (origin.lineNumber == 0)
        return QStringLiteral("%1, где не было ни строки").arg(file);
    return QStringLiteral("%1, строка %2").arg(file).arg(origin.lineNumber);
}

// IdleRemark, and any value outside the listed cases, fall through to the idle text after the
// switch.
QString stageText(const engine::ReplyOrigin& origin) {
    switch (origin.stage) {
    case engine::ReplyStage::Repeat:
        return QStringLiteral("Фраза повторила предыдущую: ответ на повтор из %1.")
            .arg(fileLine(origin));
    case engine::ReplyStage::InsultFilter:
        return QStringLiteral("Найдено грубое слово %1: ответ на грубость из %2.")
            .arg(inQuotes(origin.found), fileLine(origin));
    case engine::ReplyStage::LongPhrase:
        // The three numbers come from engine constants, so the text follows them if they change;
        // with, say, 2 chances of 3 sides it reads "2 шанса из 3".
        return QStringLiteral("Фраза длиной %1 знаков и больше, и выпал ответ на длинную фразу "
                              "(%2 шанса из %3): он из %4.")
            .arg(engine::longPhraseLength)
            .arg(engine::longPhraseChances)
            .arg(engine::replyChoiceSides)
            .arg(fileLine(origin));
    case engine::ReplyStage::KnowledgeBase:
        // The arg on two strings fills %1 and %2 at once; the answer number then takes %3.
        return QStringLiteral("Ответ из %1: запись с ключом %2, её ответ номер %3.")
            .arg(fileLine(origin), inQuotes(origin.found))
            .arg(origin.answerNumber);
    case engine::ReplyStage::Fallback:
        return QStringLiteral("Ни один ключ Words.Dat не найден: ответ из списка %1.")
            .arg(fileLine(origin));
    case engine::ReplyStage::IdleRemark:
        break;
    }
    return QStringLiteral("Сказано в тишине: реплика из %1.").arg(fileLine(origin));
}

// Files are matched by exact name against the undo entries, which name the files the save reached.
bool savedIn(const engine::SavedChange& saved, const std::string& file) {
    return std::any_of(saved.files.begin(), saved.files.end(),
                       [&](const engine::FileUndo& undo) { return undo.name == file; });
}

} // namespace

QString originText(const engine::ReplyOrigin& origin, const std::string& reply,
                   const std::string* phrase) {
    // Without a phrase the line was said unprompted, so only the reply is quoted.
    const QString head =
        phrase ? QStringLiteral("Ответ %1 на %2.").arg(inQuotes(reply), inQuotes(*phrase))
               : QStringLiteral("Реплика %1.").arg(inQuotes(reply));
    return head + QStringLiteral("\n\n") + stageText(origin);
}

QString forgottenItemText(const engine::ForgottenItem& item) {
    // Each item starts with its file and line, then the kind of thing that goes.
    const QString where = QStringLiteral("%1, строка %2: ")
                              .arg(QString::fromStdString(item.file))
                              .arg(item.lineNumber);
    switch (item.kind) {
    case engine::ForgottenItem::Kind::Record:
        return where + QStringLiteral("запись с ключом ") + inQuotes(item.text);
    case engine::ForgottenItem::Kind::Answer:
        return where + QStringLiteral("ответ ") + inQuotes(item.text) + QStringLiteral(" ключа ") +
               inQuotes(item.key);
    // ListLine falls through to the plain line text after the switch.
    case engine::ForgottenItem::Kind::ListLine:
        break;
    }
    return where + QStringLiteral("строка ") + inQuotes(item.text);
}

// With saved, items of files the save did not reach are left out; each kept item starts a new line
// with a dash, so the text begins with a line break.
QString forgottenItemsText(const engine::ForgetPlan& plan, const engine::SavedChange* saved) {
    QString text;
    for (const engine::ForgottenItem& item : plan.items)
        if (!saved || savedIn(*saved, item.file))
            text += QStringLiteral("\n— ") + forgottenItemText(item);
    return text;
}

QString taughtText(const engine::TeachOutcome& outcome, const std::string& phrase) {
    // Needs at least one taught record with at least one answer; the newest of each is what the
    // phrase now gets.
    const engine::TaughtRecord& taught = outcome.taught.back();
    QString text = QStringLiteral("Теперь на %1 ответ — %2 (Words.Dat, строка %3, ключ %4).")
                       .arg(inQuotes(phrase), inQuotes(taught.answers.back()))
                       .arg(outcome.lineNumber)
                       .arg(inQuotes(taught.key));
    // The insult word is checked first: when both apply, only the insult note is shown.
    if (!taught.insultWord.empty())
        text += QStringLiteral("\n\nНо во фразе грубое слово %1, а на грубость ответ всегда "
                               "из X.Dat.")
                    .arg(inQuotes(taught.insultWord));
    else if (taught.longPhrase)
        text += QStringLiteral("\n\nНо фраза длинная: в %1 случаях из %2 на неё ответ из "
                               "BigString.Dat.")
                    .arg(engine::longPhraseChances)
                    .arg(engine::replyChoiceSides);
    return text;
}

QString teachRefusedText(engine::TeachProblem problem) {
    // ControlCharacter, TooLong and None share the general refusal after the switch.
    switch (problem) {
    case engine::TeachProblem::NoKey:
        return QStringLiteral("В фразе нет ничего, кроме знаков препинания: научить нечему.");
    case engine::TeachProblem::KeyHoldsSeparator:
        return QStringLiteral("Фраза со знаком «^» или «;» не может стать ключом Words.Dat. "
                              "Ничего не изменено.");
    case engine::TeachProblem::AnswerHoldsSemicolon:
        return QStringLiteral("Знак «;» разделяет ответы: в ответе его быть не может.");
    case engine::TeachProblem::EmptyAnswer:
        return QStringLiteral("Ответ пуст. Ничего не изменено.");
    case engine::TeachProblem::ControlCharacter:
    case engine::TeachProblem::TooLong:
    case engine::TeachProblem::None:
        break;
    }
    return QStringLiteral("Этой фразе научить нельзя. Ничего не изменено.");
}

QString droppedReplyText(const engine::DroppedReply& dropped, const std::string& reply) {
    const QString file = QString::fromStdString(dropped.file);
    switch (dropped.result) {
    case engine::DroppedReply::Result::Dropped:
        // A key means the reply was an answer of a record; without one it was a line of a list
        // file.
        if (!dropped.key.empty())
            return QStringLiteral("Убран ответ %1 записи с ключом %2 (%3, строка %4).")
                .arg(inQuotes(reply), inQuotes(dropped.key), file)
                .arg(dropped.lineNumber);
        return QStringLiteral("Убрана строка %1 из %2 (строка %3).")
            .arg(inQuotes(reply), file)
            .arg(dropped.lineNumber);
    // LastLine: the file is left as is, since it would have no line left to answer from.
    case engine::DroppedReply::Result::LastLine:
        return QStringLiteral("%1 — последняя строка %2, а без неё этой части разговора неоткуда "
                              "взять ответ. Ничего не изменено.")
            .arg(inQuotes(reply), file);
    case engine::DroppedReply::Result::NotFound:
        break;
    }
    // NotFound, or any other result, ends here: the reply is no longer in the file.
    return QStringLiteral("В %1 уже нет %2. Ничего не изменено.").arg(file, inQuotes(reply));
}

QString changeName(const engine::LearnedChange& change) {
    switch (change.kind) {
    case engine::LearnedChange::Kind::Forget:
        return QStringLiteral("забыть %1").arg(inQuotes(change.subject));
    case engine::LearnedChange::Kind::Teach:
        return QStringLiteral("научить %1").arg(inQuotes(change.subject));
    case engine::LearnedChange::Kind::DropReply:
        break;
    }
    // DropReply and any unlisted kind are named as «не отвечать».
    return QStringLiteral("не отвечать %1").arg(inQuotes(change.subject));
}

QString undoCaption(const engine::ChangeHistory& history) {
    // The same plain caption as the undo box's title when there is nothing to undo.
    if (history.empty())
        return QStringLiteral("Отменить");
    return QStringLiteral("Отменить: ") + changeName(history.last());
}

QString undoneText(const QString& name, const engine::UndoOutcome& outcome) {
    // A change made elsewhere is reported before a save failure, and only an undo with neither
    // says it was done.
    if (outcome.changedSince)
        return QStringLiteral("Отменить нельзя: строку %1 файла %2 с тех пор изменила другая "
                              "программа. Ничего не изменено.")
            .arg(outcome.changedSince->lineNumber)
            .arg(QString::fromStdString(outcome.changedSince->file));
    if (outcome.saved.failure)
        return partlySavedText(outcome.saved);
    return QStringLiteral("Отменено: ") + name + QStringLiteral(".");
}

// Expects saved.failure to be set; the files listed are those the save reached before the error.
QString partlySavedText(const engine::SavedChange& saved) {
    QStringList files;
    for (const engine::FileUndo& file : saved.files)
        files.append(QString::fromStdString(file.name));
    // The engine's error text is Windows-1251 and goes through the window's error-box wording.
    return QStringLiteral("Сохранено только в %1.\n\nОшибка: %2\n\nПовторите действие, чтобы "
                          "сделать остальное.")
        .arg(files.join(QStringLiteral(", ")),
             quelta::edge::errorBoxText(fromCp1251(saved.failure->what())));
}

} // namespace quelta::conversation
