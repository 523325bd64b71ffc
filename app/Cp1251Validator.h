#pragma once

#include <QValidator>

// Keeps the input line to what a phrase file can store: every character that Windows-1251
// lacks is dropped as it is typed or pasted, and so are control characters (a pasted line
// break among them), since a phrase is one line of printable text.
class Cp1251Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;

    // Whether the input line may hold the character.
    static bool isAllowed(char32_t codePoint);
};
