// SPDX-License-Identifier: MIT
#include "TeachDialog.h"

#include "InputLineRules.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString TeachDialog::title = QStringLiteral("Научить другому ответу");

TeachDialog::TeachDialog(const QString& phrase, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TeachDialog"));
    setWindowTitle(title);
    // Only with a parent; a dialog without one keeps the application's font.
    if (parent)
        setFont(parent->font()); // the window's own face, as its menus have
    auto* layout = new QVBoxLayout(this);
    // The phrase goes in as given, between «»; word wrap makes a long phrase grow the label
    // downward instead of widening the dialog.
    auto* question = new QLabel(QStringLiteral("Что отвечать на «%1»?").arg(phrase), this);
    question->setWordWrap(true);
    layout->addWidget(question);

    answerLine = new QLineEdit(this);
    answerLine->setObjectName(QStringLiteral("AnswerLine"));
    answerLine->setAccessibleName(QStringLiteral("Новый ответ"));
    applyInputLineRules(answerLine);
    answerLine->setMinimumWidth(360);
    question->setBuddy(answerLine);
    layout->addWidget(answerLine);

    hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("AnswerHint"));
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(this);
    teachButton = buttons->addButton(QStringLiteral("Научить"), QDialogButtonBox::AcceptRole);
    teachButton->setObjectName(QStringLiteral("TeachButton"));
    // As the default button, it is the one that Enter in the answer line triggers.
    teachButton->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CancelButton"));
    // The button box turns the roles into accepted and rejected, so «Научить» ends exec with
    // accept and «Отмена» with reject; the caller reads answer() after an accepted exec.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(answerLine, &QLineEdit::textChanged, this, &TeachDialog::followAnswer);
    // Called once by hand, so the hint and the button start in the state an empty line needs: the
    // hint hidden and «Научить» off.
    followAnswer();
}

// The text exactly as typed, untrimmed; only the enabling check in followAnswer trims.
QString TeachDialog::answer() const {
    return answerLine->text();
}

void TeachDialog::followAnswer() {
    const QString text = answerLine->text();
    const bool separator = text.contains(u';');
    hint->setText(separator ? QStringLiteral("Знак «;» разделяет ответы: в ответе его быть не "
                                             "может.")
                            : QString());
    hint->setVisible(separator);
    // Example: "  " trims to nothing, so the button is off with no hint shown. "да; нет" shows the
    // hint and keeps it off. " да " turns it on.
    teachButton->setEnabled(!text.trimmed().isEmpty() && !separator);
}
