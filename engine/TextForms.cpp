// SPDX-License-Identifier: MIT
#include "TextForms.h"

#include <algorithm>
#include <cstdio>

namespace quelta::engine {

// Upper-cases Windows-1251 Cyrillic text byte by byte and derives from that one map the display,
// match and key forms of a typed phrase, so all three agree on letter case whatever the locale. It
// also finds the control characters no phrase may hold. describeFirstControlCharacter builds on
// firstControlCharacter, which tests each byte with isControlCharacter.
char upperCaseByte(char c) {
    const auto code = static_cast<unsigned char>(c);
    // 0xE0..0xFF move down by 0x20, so 0xE0 becomes 0xC0 and 0xFF becomes 0xDF; ASCII letters are
    // left as they are.
    if (code >= 0xE0) // а..я
        return static_cast<char>(code - 0x20);
    if (code == 0xB8) // ё
        return static_cast<char>(0xA8);
    return c;
}

std::string UpperCyrillic(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = upperCaseByte(c);
    return result;
}

std::string displayForm(std::string_view typed) {
    std::string result(typed);
    if (result.empty())
        return result;
    // Only the first byte is upper-cased, so "привет," becomes "Привет." and the rest keeps its
    // case.
    result.front() = upperCaseByte(result.front());
    switch (result.back()) {
    case ',':
        result.back() = '.';
        break;
    case '.':
    case '!':
    case '?':
        break;
    default:
        result += '.';
        break;
    }
    return result;
}

std::string matchForm(std::string_view typed) {
    return UpperCyrillic(typed);
}

std::string keyForm(std::string_view userPhrase) {
    return UpperCyrillic(userPhrase);
}

bool isControlCharacter(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x98;
}

std::optional<std::size_t> firstControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isControlCharacter(static_cast<unsigned char>(text[i])))
            return i;
    return std::nullopt;
}

std::optional<std::string> describeFirstControlCharacter(std::string_view text) {
    const auto found = firstControlCharacter(text);
    if (!found)
        return std::nullopt;
    char code[8];
    // The eight bytes hold "0x", two hex digits and the terminating NUL.
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[*found]));
    // The index counts from 0, the message from 1: a control byte at index 2 is reported at
    // "position 3".
    return "the control character " + std::string(code) + " at position " +
           std::to_string(*found + 1);
}

} // namespace quelta::engine
