// SPDX-License-Identifier: MIT
#include "ConversationMenu.h"

#include "ConversationTexts.h"
#include "TeachDialog.h"
#include "TextEdge.h"
#include "Unit1.h"
#include "engine/DropReply.h"
#include "engine/Forget.h"
#include "engine/Teach.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

using quelta::edge::fromCp1251;
namespace engine = quelta::engine;
namespace texts = quelta::conversation;

// Most captions also title the boxes their actions show (teaching uses the dialog's title
// instead), so a change shows in both places.
const QString ConversationMenu::whyCaption = QStringLiteral("Почему такой ответ?");
const QString ConversationMenu::teachCaption = QStringLiteral("Научить другому ответу…");
const QString ConversationMenu::dropCaption = QStringLiteral("Не отвечай так");
const QString ConversationMenu::forgetCaption = QStringLiteral("Забыть эту фразу");

namespace {
// Title of the box after an undo; the undo item's own text comes from undoCaption.
const QString undoTitle = QStringLiteral("Отменить");
}

ConversationMenu::ConversationMenu(TForm1& form, Guard guard)
    : QObject(&form), form_(form), guard_(std::move(guard)) {
    setObjectName(QStringLiteral("ConversationMenu"));
    // The three hooks are public members set to the real dialogs here; replacing them after
    // construction lets the actions run without modal boxes.
    showBox = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, &form_);
        box.setObjectName(QStringLiteral("ConversationBox"));
        box.exec();
    };
    confirm = [this](const QString& question) {
        return questionBox(&form_, question)->exec() == QMessageBox::Yes;
    };
    askAnswer = [this](const QString& phrase) -> std::optional<QString> {
        TeachDialog dialog(phrase, &form_);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.answer();
    };
    // The action belongs to the window, so its Ctrl+Z works anywhere in that window; it is the
    // same action the menu shows at its bottom.
    undo_ = new QAction(this);
    undo_->setObjectName(QStringLiteral("UndoAction"));
    undo_->setShortcut(QKeySequence::Undo);
    undo_->setShortcutContext(Qt::WindowShortcut);
    connect(undo_, &QAction::triggered, this, &ConversationMenu::undo);
    form_.addAction(undo_);
    // Sets the first caption and disables the action while the history is empty.
    followHistory();
    inputLine_ = form_.Edit1;
    // The input line keeps Ctrl+Z for its own undo, so the key is caught before it reaches the
    // line; see eventFilter.
    inputLine_->installEventFilter(this);
    // Without the custom policy the text edit would show its own menu instead of emitting the
    // signal.
    form_.RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form_.RichEdit1, &QWidget::customContextMenuRequested, this, &ConversationMenu::popUp);
}

std::unique_ptr<QMessageBox> ConversationMenu::questionBox(QWidget* parent,
                                                           const QString& question) {
    // «Нет» is both the default and the Escape button, so Enter or Escape alone never forgets.
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, TForm1::applicationTitle,
                                             question, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("QuestionBox"));
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

int ConversationMenu::lineAt(const QPoint& position) const {
    const QTextEdit* view = form_.RichEdit1;
    // Adding the scroll offsets turns the viewport point into document coordinates, the ones
    // blockBoundingRect uses.
    const QPointF inDocument(position.x() + view->horizontalScrollBar()->value(),
                             position.y() + view->verticalScrollBar()->value());
    // cursorForPosition gives the nearest block even below the last line, so the point is checked
    // against that block's box; with the pointer 40 pixels below a last block ending at 300, y is
    // 340, past its bottom, and -1 comes back.
    const QTextBlock block = view->cursorForPosition(position).block();
    const QRectF box = view->document()->documentLayout()->blockBoundingRect(block);
    if (inDocument.y() < box.top() || inDocument.y() >= box.bottom())
        return -1;
    return block.blockNumber();
}

void ConversationMenu::popUp(const QPoint& position) {
    QMenu* menu = menuForLine(lineAt(position));
    // The menu is parented to the text edit and deletes itself once closed, so the menus of
    // repeated right-clicks do not pile up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(form_.RichEdit1->viewport()->mapToGlobal(position));
}

void ConversationMenu::addLineAction(QMenu* menu, const char* objectName, const QString& caption,
                                     void (ConversationMenu::*work)(int), int line) {
    // The lambda binds the line number, so the action works on the line the menu was opened for.
    QAction* action = menu->addAction(caption, this, [this, work, line] { (this->*work)(line); });
    action->setObjectName(QString::fromLatin1(objectName));
}

QMenu* ConversationMenu::menuForLine(int line) {
    const engine::ConversationView& view = form_.dialogue().RichEdit1;
    auto* menu = new QMenu(form_.RichEdit1);
    menu->setObjectName(QStringLiteral("ConversationMenuPopup"));
    menu->setFont(form_.font()); // the face of the window's own menus
    // Each item appears only when the view reports what its action needs for this line.
    if (view.replyLineFor(line))
        addLineAction(menu, "WhyAction", whyCaption, &ConversationMenu::explainLine, line);
    if (view.speakerOf(line) == engine::Speaker::User) {
        addLineAction(menu, "TeachAction", teachCaption, &ConversationMenu::teachLine, line);
        addLineAction(menu, "ForgetAction", forgetCaption, &ConversationMenu::forgetLine, line);
    }
    if (view.originOf(line))
        addLineAction(menu, "DropAction", dropCaption, &ConversationMenu::dropLine, line);
    // The separator only goes between line items and the undo item, never alone above undo.
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(undo_);
    return menu;
}

void ConversationMenu::explainLine(int line) {
    const engine::ConversationView& view = form_.dialogue().RichEdit1;
    // The reply and its phrase are looked up again rather than taken from the menu; without a
    // phrase line the text gets a null phrase.
    const auto reply = view.replyLineFor(line);
    if (!reply)
        return;
    const auto phraseLine = view.phraseLineFor(*reply);
    const std::string* phrase = phraseLine ? &view.line(*phraseLine) : nullptr;
    showBox(whyCaption, texts::originText(*view.originOf(*reply), view.line(*reply), phrase));
}

void ConversationMenu::teachLine(int line) {
    guard_([this, line] {
        engine::Dialogue& dialogue = form_.dialogue();
        // Checked again inside the guard, so a call for a line that is not the user's does
        // nothing.
        if (dialogue.RichEdit1.speakerOf(line) != engine::Speaker::User)
            return;
        // A copy: the view may change while the dialog is open.
        const std::string phrase = dialogue.RichEdit1.line(line);
        const std::optional<QString> answer = askAnswer(fromCp1251(phrase));
        if (!answer)
            return;
        try {
            // Replace mode with a single pair; the answer goes back to Windows-1251 since the
            // engine's text is in it.
            const engine::TeachOutcome outcome =
                engine::teach(dialogue.workDir(), {{phrase, quelta::edge::toCp1251(*answer)}},
                              engine::TeachMode::Replace, dialogue.lockWait);
            // Only a teach that went through is recorded; a refusal throws past this line, so
            // nothing is recorded.
            record({engine::LearnedChange::Kind::Teach, phrase, outcome.saved.files});
            showBox(TeachDialog::title, texts::taughtText(outcome, phrase));
        } catch (const engine::TeachRefused& refused) {
            showBox(TeachDialog::title, texts::teachRefusedText(refused.problem));
        }
    });
}

void ConversationMenu::dropLine(int line) {
    guard_([this, line] {
        engine::Dialogue& dialogue = form_.dialogue();
        const engine::ReplyOrigin* recorded = dialogue.RichEdit1.originOf(line);
        if (!recorded)
            return;
        // Copied, so the values passed on do not depend on the view staying as it is.
        const engine::ReplyOrigin origin = *recorded;
        const std::string reply = dialogue.RichEdit1.line(line);
        const engine::DroppedReply dropped =
            engine::dropReply(dialogue.workDir(), origin, reply, dialogue.lockWait);
        // Recorded even when saving failed partway, with the files that were saved, so undo can
        // take back what did change.
        record({engine::LearnedChange::Kind::DropReply, reply, dropped.saved.files});
        if (dropped.saved.failure)
            showBox(dropCaption, texts::partlySavedText(dropped.saved));
        else
            showBox(dropCaption, texts::droppedReplyText(dropped, reply));
    });
}

void ConversationMenu::forgetLine(int line) {
    guard_([this, line] {
        const engine::ConversationView& view = form_.dialogue().RichEdit1;
        if (view.speakerOf(line) == engine::Speaker::User)
            forgetPhrase(view.line(line)); // a copy is made: the view may change meanwhile
    });
}

void ConversationMenu::forgetPhrase(const std::string& shown) {
    const std::string phrase = shown;
    const engine::Dialogue& dialogue = form_.dialogue();
    // The plan only lists what would go, so the user sees it before confirming; nothing is
    // forgotten if it is empty or the user says no.
    const engine::ForgetPlan plan =
        engine::planForget(dialogue.workDir(), phrase, dialogue.lockWait);
    if (plan.items.empty()) {
        showBox(
            forgetCaption,
            QStringLiteral("Из фразы %1 ничего не выучено.").arg(texts::inQuotes(plan.UserPhrase)));
        return;
    }
    if (!confirm(
            QStringLiteral("Забыть всё, что выучено из фразы %1?\n\nУйдёт:%2")
                .arg(texts::inQuotes(plan.UserPhrase), texts::forgottenItemsText(plan, nullptr))))
        return;
    // Forgetting plans again from the files, so outcome.plan, not plan, is what went; it may be
    // empty, which gets its own message.
    const engine::ForgetOutcome outcome =
        engine::forget(dialogue.workDir(), phrase, dialogue.lockWait);
    record({engine::LearnedChange::Kind::Forget, phrase, outcome.saved.files});
    // On a partial save, only items in the files that were saved are listed.
    if (outcome.saved.failure)
        showBox(forgetCaption,
                QStringLiteral("Забыто:%1\n\n")
                        .arg(texts::forgottenItemsText(outcome.plan, &outcome.saved)) +
                    texts::partlySavedText(outcome.saved));
    else if (outcome.plan.items.empty())
        showBox(forgetCaption, QStringLiteral("Из фразы %1 уже ничего не выучено.")
                                   .arg(texts::inQuotes(plan.UserPhrase)));
    else
        showBox(forgetCaption, QStringLiteral("Забыто:%1\n\nВернуть: %2 (Ctrl+Z).")
                                   .arg(texts::forgottenItemsText(outcome.plan, nullptr),
                                        texts::undoCaption(history_)));
}

void ConversationMenu::undo() {
    guard_([this] {
        if (history_.empty())
            return;
        // The name is taken before undoLast, while last() is still the change being undone.
        const QString name = texts::changeName(history_.last());
        const engine::Dialogue& dialogue = form_.dialogue();
        const engine::UndoOutcome outcome =
            history_.undoLast(dialogue.workDir(), dialogue.lockWait);
        // The caption and the count follow the history and the files after the undo.
        followHistory();
        form_.showLearnedCount();
        showBox(undoTitle, texts::undoneText(name, outcome));
    });
}

void ConversationMenu::record(engine::LearnedChange change) {
    history_.record(std::move(change));
    followHistory();
    form_.showLearnedCount(); // the change may have added or removed a record
}

void ConversationMenu::followHistory() {
    undo_->setText(texts::undoCaption(history_));
    undo_->setEnabled(!history_.empty());
}

bool ConversationMenu::eventFilter(QObject* watched, QEvent* event) {
    // The input line takes Ctrl+Z for its own undo; while it is empty, the key undoes here.
    // The window is not touched: events reach the input line while the window is taken down.
    if (event->type() == QEvent::KeyPress && watched == inputLine_ &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) &&
        inputLine_->text().isEmpty() && !history_.empty()) {
        // trigger goes through undo() and so through the guard; returning true keeps the line edit
        // from handling the key too.
        undo_->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
