// SPDX-License-Identifier: MIT
#pragma once

#include <QValidator>

// Keeps the input line to what a phrase file can store: every character that Windows-1251
// lacks is dropped as it is typed or pasted, and so are control characters, since a phrase is
// one line of printable text. A pasted line break becomes a space, so that pasted lines keep
// their words apart.
class Cp1251Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;

    // Whether the input line may hold the character.
    static bool isAllowed(char32_t codePoint);

    // Replaces each line break of `text` (CR LF, a lone CR or LF, the Unicode line and
    // paragraph separators) by one space; `pos` keeps to the character it was before.
    static void lineBreaksToSpaces(QString& text, int& pos);
};
