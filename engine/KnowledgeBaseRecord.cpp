// SPDX-License-Identifier: MIT
#include "KnowledgeBaseRecord.h"

#include <algorithm>

namespace quelta::engine {

std::optional<std::size_t> recordKeyLength(std::string_view line) {
    if (line.size() < 2)
        return std::nullopt;
    // The search starts at index 1 so that a key may itself begin with "^", and the caret's index
    // is the key's length: for "^A^x;" the search finds index 2, giving the key "^A".
    const std::size_t caret = line.find('^', 1);
    if (caret == std::string_view::npos)
        return std::nullopt;
    return caret;
}

bool recordHasNoAnswers(std::string_view line, std::size_t keyLength) {
    // True when nothing follows the caret: for "AB^" the size is 3 and the key length 2, so 3 >=
    // 3.
    return keyLength + 1 >= line.size();
}

int recordSemicolonCount(std::string_view line) {
    return static_cast<int>(std::count(line.begin(), line.end(), ';'));
}

std::string recordAnswer(std::string_view line, std::size_t keyLength, int r) {
    std::size_t separator = keyLength;
    // Semicolons are counted over the whole line, key included: for "AB^x;y;" and r = 2, the first
    // ";" is at 4, so the answer starts at 5 and ends at the ";" at 6, giving "y".
    if (r >= 2) {
        separator = std::string_view::npos;
        int seen = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == ';' && ++seen == r - 1) {
                separator = i;
                break;
            }
        }
    }
    // No such separator, or a separator that is the line's last character, gives an empty answer.
    if (separator == std::string_view::npos || separator + 1 >= line.size())
        return {};
    const std::size_t start = separator + 1;
    // The search begins one past the start, so the first character of the answer is kept even when
    // it is a ";".
    const std::size_t close = line.find(';', start + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    return std::string(line.substr(start, end - start));
}

std::vector<std::string> recordReplies(std::string_view line, std::size_t keyLength) {
    std::vector<std::string> replies;
    // A record with answer text but no ";" still yields its answer 1.
    const int choices = std::max(1, recordSemicolonCount(line));
    for (int r = 1; r <= choices; ++r)
        replies.push_back(recordAnswer(line, keyLength, r));
    return replies;
}

RecordAnswerTexts recordAnswerTexts(std::string_view line, std::size_t keyLength) {
    RecordAnswerTexts texts;
    // The min keeps the offset within the line when nothing follows the key.
    std::string_view rest = line.substr(std::min(line.size(), keyLength + 1));
    for (std::size_t close = rest.find(';'); close != std::string_view::npos;
         close = rest.find(';')) {
        texts.closed.push_back(rest.substr(0, close));
        rest.remove_prefix(close + 1);
    }
    texts.open = rest;
    return texts;
}

} // namespace quelta::engine
