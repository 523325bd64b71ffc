// SPDX-License-Identifier: MIT
#include "ShippedHeaders.h"

#include "store/BaseFiles.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quelta::engine {

namespace {

// The first line of each file in Base/ of the source tree; a test keeps the two the same.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> headers = {{
    // "Я многое знаю, но ещё больше хочу узнать от тебя."
    {store::knowledgeBaseFile,
     "\xDF \xEC\xED\xEE\xE3\xEE\xE5 \xE7\xED\xE0\xFE, \xED\xEE \xE5\xF9\xB8 \xE1\xEE\xEB\xFC\xF8"
     "\xE5 \xF5\xEE\xF7\xF3 \xF3\xE7\xED\xE0\xF2\xFC \xEE\xF2 \xF2\xE5\xE1\xFF."},
    // "Хороший вопрос."
    {store::questionListFile, "\xD5\xEE\xF0\xEE\xF8\xE8\xE9 \xE2\xEE\xEF\xF0\xEE\xF1."},
    // "Интересно, расскажи ещё."
    {store::otherListFile,
     "\xC8\xED\xF2\xE5\xF0\xE5\xF1\xED\xEE, \xF0\xE0\xF1\xF1\xEA\xE0\xE6\xE8 \xE5\xF9\xB8."},
    // "Это уже было сказано."
    {store::repeatAnswersFile,
     "\xDD\xF2\xEE \xF3\xE6\xE5 \xE1\xFB\xEB\xEE \xF1\xEA\xE0\xE7\xE0\xED\xEE."},
    // "Давай без грубостей, пожалуйста."
    {store::insultAnswersFile, "\xC4\xE0\xE2\xE0\xE9 \xE1\xE5\xE7 \xE3\xF0\xF3\xE1\xEE\xF1\xF2"
                               "\xE5\xE9, \xEF\xEE\xE6\xE0\xEB\xF3\xE9\xF1\xF2\xE0."},
    // "Ты ещё здесь?"
    {store::idleRemarksFile, "\xD2\xFB \xE5\xF9\xB8 \xE7\xE4\xE5\xF1\xFC?"},
    // "Ого, как длинно!"
    {store::longPhraseAnswersFile, "\xCE\xE3\xEE, \xEA\xE0\xEA \xE4\xEB\xE8\xED\xED\xEE!"},
    // "Журнал наших разговоров."
    {store::dialogueLogFile,
     "\xC6\xF3\xF0\xED\xE0\xEB \xED\xE0\xF8\xE8\xF5 \xF0\xE0\xE7\xE3\xEE\xE2\xEE\xF0\xEE\xE2."},
}};

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::string_view shippedHeader(std::string_view name) {
    for (const auto& [file, header] : headers)
        if (sameIgnoringAsciiCase(file, name))
            return header;
    return {};
}

void appendToPhraseFile(store::LineList& list, std::string_view name, std::string_view line) {
    if (list.count() == 0)
        list.append(shippedHeader(name));
    list.append(line);
}

} // namespace quelta::engine
