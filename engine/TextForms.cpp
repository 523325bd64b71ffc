// SPDX-License-Identifier: MIT
#include "TextForms.h"

namespace quelta::engine {

char upperCaseByte(char c) {
    const auto code = static_cast<unsigned char>(c);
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

std::optional<std::size_t> firstControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == 0x98)
            return i;
    }
    return std::nullopt;
}

} // namespace quelta::engine
