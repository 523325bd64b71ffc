// SPDX-License-Identifier: MIT
#include "LogBlock.h"

#include "ShippedHeaders.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

namespace {
const std::string indent(22, ' ');
}

std::vector<std::string> logBlockHead(const std::string& dateText, const std::string& timeText,
                                      int learnedPhrases) {
    return {
        "",
        std::string(80, '-'),
        indent + std::string(30, '_'),
        // "Дата - " ... "   |   Время -" ...
        indent + "\xC4\xE0\xF2\xE0 - " + dateText + "   |   " + "\xC2\xF0\xE5\xEC\xFF -" + timeText,
        indent + std::string(30, '~'),
        // "//Загружено фраз выученных программой: "
        "//\xC7\xE0\xE3\xF0\xF3\xE6\xE5\xED\xEE \xF4\xF0\xE0\xE7 \xE2\xFB\xF3\xF7\xE5\xED\xED\xFB"
        "\xF5 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9: " +
            std::to_string(learnedPhrases),
    };
}

std::string logBlockClosingRule() {
    return std::string(53, '=');
}

void writeLogBlock(Dialogue& dialogue, const std::string& dateText, const std::string& timeText) {
    LineList& log = dialogue.RichEdit2;
    dialogue.loadBaseFile(log, store::dialogueLogFile);
    // The exit counts the learned phrases under the lower-case spelling, as the window's
    // creation loads them: a failure here names "Words.dat".
    dialogue.loadBaseFile(dialogue.RichEdit3, store::knowledgeBaseLowerCaseSpelling);
    for (const auto& line : logBlockHead(dateText, timeText, dialogue.RichEdit3.count() - 1))
        appendToPhraseFile(log, store::dialogueLogFile, line);
    // The transcript's whole text ends in a line break, which adds one empty line too many.
    log.append(dialogue.RichEdit4.text());
    log.remove(log.count() - 1);
    log.append(logBlockClosingRule());
    dialogue.saveBaseFile(log, store::dialogueLogFile);
}

} // namespace quelta::engine
