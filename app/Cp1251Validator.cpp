// SPDX-License-Identifier: MIT
#include "Cp1251Validator.h"

#include "TextEdge.h"
#include "engine/TextForms.h"
#include "store/Cp1251.h"

bool Cp1251Validator::isAllowed(char32_t codePoint) {
    const auto byte = quelta::store::unicodeToCp1251(codePoint);
    return byte && !quelta::engine::isControlCharacter(*byte);
}

void Cp1251Validator::lineBreaksToSpaces(QString& text, int& pos) {
    QString joined;
    joined.reserve(text.size());
    int joinedPos = pos;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool crLf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        const bool lineBreak = c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
        joined.append(lineBreak ? QChar(u' ') : c);
        // CR LF collapses two characters into one space, so the cursor moves back one for each
        // such pair before it: "a\r\nb" with pos 4 becomes "a b" with pos 3.
        if (crLf) {
            ++i; // the LF of CR LF
            if (i < pos)
                --joinedPos;
        }
    }
    text = joined;
    pos = joinedPos;
}

QValidator::State Cp1251Validator::validate(QString& input, int& pos) const {
    lineBreaksToSpaces(input, pos);
    QString kept;
    kept.reserve(input.size());
    int keptPos = 0;
    // Walks by code point, so a surrogate pair is kept or dropped whole; each dropped character
    // before the cursor moves it back by one.
    for (qsizetype i = 0; i < input.size();) {
        const bool pair = input.at(i).isHighSurrogate() && i + 1 < input.size() &&
                          input.at(i + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(input.at(i), input.at(i + 1)) : input.at(i).unicode();
        if (isAllowed(codePoint)) {
            kept.append(input.mid(i, width));
            if (i < pos)
                ++keptPos;
        }
        i += width;
    }
    // The input and cursor are only replaced when something was dropped.
    if (kept.size() != input.size()) {
        input = kept;
        pos = keptPos;
    }
    // Always Acceptable: the input is trimmed to allowed characters rather than refused.
    return Acceptable;
}
