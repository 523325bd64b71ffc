// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// «Научить другому ответу»: asks for the answer a phrase is to get from now on, in one line
// with the input line's rules. «Научить» stays off while the answer is empty or holds a ";",
// which would split it in two; a line under the answer says why.
class TeachDialog : public QDialog {
    Q_OBJECT

public:
    TeachDialog(const QString& phrase, QWidget* parent);

    QString answer() const;

    QLineEdit* answerLine = nullptr;
    QPushButton* teachButton = nullptr;
    QLabel* hint = nullptr;

    static const QString title;

private:
    void followAnswer();
};
