// SPDX-License-Identifier: MIT
#include "engine/ConversationLines.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quelta::engine {
namespace {

// A view and a transcript built as the output stage and the idle remarks build them.
struct Conversation {
    void exchange(const std::string& phrase, const std::string& reply) {
        view.append(phrase);
        view.append(reply);
        transcript.append("USER:     " + phrase);
        transcript.append("CPU:     " + reply);
    }
    void idleRemark(const std::string& remark) { view.append(remark); }

    std::vector<std::optional<int>> phraseLines() const {
        std::vector<std::optional<int>> lines;
        for (int i = -1; i <= view.count(); ++i)
            lines.push_back(phraseLineOf(view, transcript, i));
        return lines;
    }

    ConversationView view;
    store::LineList transcript;
};

constexpr std::nullopt_t none = std::nullopt;

TEST(ConversationLines, eachReplyBelongsToThePhraseBeforeIt_idleRemarksToNone) {
    Conversation talk;
    talk.idleRemark("Ты здесь?");
    talk.exchange("Привет.", "Здравствуй!");
    talk.idleRemark("Ау!");
    talk.idleRemark("Ау!");
    talk.exchange("Как дела?", "Хорошо.");

    // Lines -1 to 7; the first and the last are outside the view.
    const std::vector<std::optional<int>> expected = {none, none, 1, 1, none, none, 5, 5, none};
    EXPECT_EQ(talk.phraseLines(), expected);
}

TEST(ConversationLines, idleRemarkEqualToTheNextPhrase_isNotTakenForIt) {
    Conversation talk;
    talk.idleRemark("Ты здесь?");
    talk.exchange("Ты здесь?", "Да.");
    const std::vector<std::optional<int>> expected = {none, none, 1, 1, none};
    EXPECT_EQ(talk.phraseLines(), expected);
}

TEST(ConversationLines, replyEqualToItsPhrase_staysOneExchange) {
    Conversation talk;
    talk.exchange("Эхо.", "Эхо.");
    talk.exchange("Эхо.", "Эхо.");
    const std::vector<std::optional<int>> expected = {none, 0, 0, 2, 2, none};
    EXPECT_EQ(talk.phraseLines(), expected);
}

} // namespace
} // namespace quelta::engine
